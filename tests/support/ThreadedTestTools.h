#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace tk::vx::test
{
/** Aborts the process, with a message, unless destroyed within the deadline: a deadlock must
    fail the run, not hang it. */
class Watchdog
{
public:
    Watchdog (const char* what, std::chrono::seconds deadline)
        : thread ([this, what, deadline]
                  {
                      std::unique_lock<std::mutex> lock (mutex);

                      if (! condition.wait_for (lock, deadline, [this] { return disarmed; }))
                      {
                          std::fprintf (stderr, "Hang: %s did not finish within %lld s\n", what, (long long) deadline.count());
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
    std::thread thread;
};

/** Faults seen on any thread of a threaded test; the first one's description is kept. */
struct Faults
{
    void report (const std::string& what)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (count++ == 0)
            first = what;
    }

    std::mutex mutex;
    int count = 0;
    std::string first;
};
} // namespace tk::vx::test
