#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/ClipSynth.hpp"
#include "engine/audio/MusicDef.hpp"

namespace engine {

// Renders a theme into one stereo clip that loops without a seam: exactly the
// piece's length, with release tails and echoes that run past the end added
// onto its beginning. Notes are rendered once per distinct pitch and length
// and then mixed in wherever they recur, which is what keeps a few bars of
// music cheap to build.
class MusicSequencer {
public:
    explicit MusicSequencer(const ClipSynth& synth) : synth_(synth) {}

    [[nodiscard]] AudioClip Render(const std::string& name, const MusicDef& music) const;
    // The same, as interleaved stereo samples.
    [[nodiscard]] std::vector<std::int16_t> RenderSamples(const std::string& name,
                                                          const MusicDef& music) const;
    // How long Render's clip is, without rendering it.
    [[nodiscard]] static int FrameCount(const MusicDef& music, int sampleRate);

    // Pitched voices hold for the note; drums (a fixed pitch or noise) and
    // voices with their own length play as one-shots.
    [[nodiscard]] static float VoiceGate(const SynthVoice& voice, float noteGate);
    // Frame at which a note starting on `beat` begins, swing included.
    [[nodiscard]] static std::int64_t NoteFrame(const MusicDef& music, double beat, int sampleRate);

private:
    const ClipSynth& synth_;
};

}  // namespace engine
