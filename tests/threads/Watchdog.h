/*
 * Starts a thread when constructed that waits up to the timeout for the destructor to disarm it;
 * if the timeout passes first, it prints which task hung and aborts the process.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace tk::vx::test
{
/** Aborts the process (with a message) unless disarmed in time: a deadlock must fail, not hang. */
class Watchdog
{
public:
    Watchdog (const char* what, std::chrono::seconds timeout)
        : thread ([this, what, timeout]
                  {
                      std::unique_lock<std::mutex> lock (mutex);

                      // The predicate form returns false only when the timeout passes with the
                      // flag still clear, so a spurious wake-up or an early disarm cannot trigger
                      // the abort.
                      if (! condition.wait_for (lock, timeout, [this] { return disarmed; }))
                      {
                          std::fprintf (stderr, "Deadlock: %s did not finish\n", what);
                          std::abort();
                      } })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            disarmed = true;
        }

        condition.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool disarmed = false;
    // Declared last, so the mutex, condition and flag are constructed before the thread starts
    // using them.
    std::thread thread;
};
} // namespace tk::vx::test
