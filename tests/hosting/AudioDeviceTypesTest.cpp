// The Standalone's audio devices: JACK (or PipeWire's JACK) is offered beside ALSA, loaded at run
// time, so the program still starts where no JACK server runs.
#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <chrono>

namespace
{
TEST (AudioDeviceTypes, JackIsOfferedAndScansWithOrWithoutAServer)
{
    juce::AudioDeviceManager manager;
    juce::OwnedArray<juce::AudioIODeviceType> types;
    manager.createAudioDeviceTypes (types);

    juce::AudioIODeviceType* jack = nullptr;
    for (auto* type : types)
        if (type->getTypeName() == "JACK")
            jack = type;

    ASSERT_NE (jack, nullptr) << "built without JACK support, or libjack is not installed";

    // Without a server the scan finds nothing and returns at once; with one it lists it.
    const auto start = std::chrono::steady_clock::now();
    jack->scanForDevices();
    const auto names = jack->getDeviceNames (false);
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (10));

    for (const auto& name : names)
        EXPECT_TRUE (name.isNotEmpty());
}
} // namespace
