/*
 * Defines the keys of a spoken line, with two custom readers that limit which characters the text
 * and the voice name may hold. Both limits also keep the signature in SpeechRecordings to a single
 * line, because neither lets a line break through.
 */
#include "engine/audio/SpeechLine.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

namespace {

// Spoken text goes to a speech synthesiser as its input, so it is kept to words and
// plain punctuation, and voice names to what such a name is made of.
std::string ReadSpokenText(const JsonReader& value) {
    std::string text = value.Get<std::string>();
    // The length counts bytes. The empty test comes first because front() needs at least one
    // character. A leading - is refused, as a command line would read it as an option.
    const bool isSpeakable = !text.empty() && text.size() <= 80 && text.front() != '-' &&
                             std::all_of(text.begin(), text.end(), [](char c) {
                                 return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                                        std::string_view(" .,!?'-").find(c) != std::string_view::npos;
                             });
    if (!isSpeakable)
        value.Fail("spoken text is up to 80 letters, digits, spaces and . , ! ? ' - (not first)");
    return text;
}

// Spaces are refused, so the voice in a signature ends at its first space. The default
// en-us+announcer shows why + and - are let in.
std::string ReadVoiceName(const JsonReader& value) {
    std::string voice = value.Get<std::string>();
    const bool isVoiceName =
        !voice.empty() && voice.size() <= 40 && voice.front() != '-' &&
        std::all_of(voice.begin(), voice.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '_';
        });
    if (!isVoiceName) value.Fail("a voice name is letters, digits, + - and _");
    return voice;
}

}  // namespace

const FieldTable<SpeechLine>& SpeechLine::Fields() {
    using F = FieldTable<SpeechLine>;
    using S = SpeechLine;
    // Voice, pitch and speed are part of the signature, so changing one of their defaults makes
    // the recordings of lines that rely on it stale. The at and gain values are not, and can
    // change without a new recording.
    static const F table(
        "SpeechLine",
        "A line the sound speaks, recorded at build time with espeak-ng; without the recording the sound's "
        "fallback voices play instead.",
        {
            F::Notes("doc"),
            F::Custom<std::string>("text", &S::text, "", "string", "",
                                   "What is said: up to 80 letters, digits, spaces and . , ! ? ' -",
                                   ReadSpokenText)
                .Required(),
            F::Custom<std::string>("voice", &S::voice, "en-us+announcer", "string", "",
                                   "espeak-ng voice: letters, digits, + - and _", ReadVoiceName),
            F::Number("pitch", &S::pitch, 40, {0, 99}, "", "espeak-ng pitch"),
            F::Number("speed", &S::speed, 150, {80, 450}, "words/min", "Speaking rate"),
            F::Number("at", &S::at, 0.0f, {0.0f, 30.0f}, "s", "Where in the sound the line starts"),
            F::Number("gain", &S::gain, 1.0f, {0.0f, 4.0f}, "", "Level of the line in the sound"),
        });
    return table;
}

}  // namespace engine
