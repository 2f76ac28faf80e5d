/*
 * Turns the JSON of a sound file into a SoundBankDef, with references between entries resolved.
 * Control runs from Read at the bottom up through the helpers: sounds first, then shared
 * instruments, then themes, then groups, since each later section may refer to names or
 * instruments gathered before it. Field tables read the simple values, and the helpers add the
 * checks that span several fields or records. Problems are raised on the JsonReader nearest the
 * fault, so the message carries that place in the file.
 */
#include "engine/audio/SoundBankReader.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/audio/MusicNotation.hpp"

namespace engine {

namespace {

using PhraseTable = std::map<std::string, std::string, std::less<>>;
using InstrumentTable = std::map<std::string, MusicInstrument, std::less<>>;

// Picks the waves that need a pitch to sound at all. ReadVoice demands a frequency for these or
// leaves it to the note, while the noise waves may go without.
bool IsTonal(Waveform w) {
    return w == Waveform::Sine || w == Waveform::Square || w == Waveform::Triangle || w == Waveform::Saw;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Default stream formatting keeps messages short: 16.0 prints as 16 and a third of 32 as 10.6667,
// where std::to_string would pad to six decimals.
std::string Number(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

// The voice's table reads its fields; what a voice may leave out depends on where
// it stands: a sound's tonal voice needs a pitch, an instrument's takes the note's.
SynthVoice ReadVoice(const JsonReader& r, bool isInstrument) {
    SynthVoice v = SynthVoice::Fields().Read(r);
    if (r.Has("freq")) {
        if (v.wave == Waveform::PinkNoise || v.wave == Waveform::BrownNoise) {
            r.FailAt("freq", "pink and brown noise have no pitch; stepped noise is \"noise\" with a freq");
        }
    } else if (isInstrument && IsTonal(v.wave)) {
        // Marks the voice as following the note. ReadTrack looks at this flag to tell a pitched
        // instrument from a drum.
        v.hasFixedFreq = false;
    } else if (IsTonal(v.wave)) {
        r.FailAt("freq", "a tonal voice needs a frequency, in Hz or as a note name such as \"A4\"");
    } else {
        v.freq = 0.0f;
    }
    // These checks come after the branches above because they use the hasFixedFreq and freq
    // settled there. A noise voice with freqEnd but no freq, for example, has freq 0 by now and is
    // refused.
    if (r.Has("freqEnd")) {
        if (!v.hasFixedFreq) r.FailAt("freqEnd", "this voice follows the note; glide it with sweepSemis");
        if (v.freq <= 0.0f) r.FailAt("freqEnd", "a sweep needs a starting freq");
    }
    if (v.isFallback && isInstrument) r.FailAt("fallback", "only a sound's voices can stand in for speech");
    return v;
}

// Reads the layered voices of a sound or an instrument; isInstrument passes through to choose
// which rules ReadVoice applies. The bounds 1 and 32 are repeated in the help text of the SoundDef
// table, so change both together.
std::vector<SynthVoice> ReadVoices(const JsonReader& r, bool isInstrument) {
    std::vector<SynthVoice> voices;
    for (const JsonReader& element : r.ReqArray("voices", 1, 32).Elements()) {
        voices.push_back(ReadVoice(element, isInstrument));
    }
    return voices;
}

MusicInstrument ReadInstrument(const JsonReader& r, const std::string& name) {
    MusicInstrument instrument = MusicInstrument::Fields().Read(r);
    instrument.name = name;
    instrument.voices = ReadVoices(r, true);
    return instrument;
}

InstrumentTable ReadInstruments(const JsonReader& r) {
    InstrumentTable table;
    for (const std::string& name : r.Keys()) table.emplace(name, ReadInstrument(r.Child(name), name));
    return table;
}

PhraseTable ReadPhrases(const JsonReader& r) {
    PhraseTable table;
    for (const std::string& name : r.Keys()) {
        const JsonReader phrase = r.Child(name);
        phrase.Check(!name.empty() &&
                         std::all_of(name.begin(), name.end(),
                                     [](char c) {
                                         // The cast is needed because isalnum is undefined for
                                         // negative values, which the bytes of a non-ASCII name
                                         // can be where char is signed.
                                         return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
                                     }),
                     "phrase names are letters, digits and _");
        table.emplace(name, phrase.Get<std::string>());
    }
    return table;
}

// A string, or an array of strings read one after another.
std::string ReadScore(const JsonReader& r) {
    if (r.IsString()) return r.Get<std::string>();
    r.Check(r.IsArray() && r.Size() > 0, "expected a string or an array of strings");
    std::string text;
    for (const JsonReader& part : r.Elements()) {
        // The separator keeps the last word of one part from running into the first of the next:
        // "C4 D4" and "E4" become "C4 D4, E4". Nothing is added while the text is still empty.
        if (!text.empty()) text += ", ";
        text += part.Get<std::string>();
    }
    return text;
}

// Reads one track into notes that span the whole piece. It needs music half built: its own fields
// and its instruments must be in place, and instrumentIndex must give positions in
// music.instruments. The score goes through phrase expansion, parsing and a length check before it
// is repeated.
MusicTrack ReadTrack(const JsonReader& r, const MusicDef& music, const PhraseTable& musicPhrases,
                     const std::map<std::string, int, std::less<>>& instrumentIndex) {
    MusicTrack track = MusicTrack::Fields().Read(r);
    const JsonReader instrumentField = r.Child("instrument");
    const std::string instrumentName = instrumentField.Get<std::string>();
    const auto found = instrumentIndex.find(instrumentName);
    if (found == instrumentIndex.end()) instrumentField.Fail("no instrument named " + Quote(instrumentName));
    track.instrument = found->second;

    PhraseTable phrases;
    if (const auto own = r.OptChild("phrases")) phrases = ReadPhrases(*own);
    // The track's own phrases are searched first, so they hide the theme's phrases of the same
    // name. The result points into one of the two maps, which both outlive the expansion below.
    const MusicNotation::PhraseLookup lookup = [&](std::string_view name) -> const std::string* {
        if (const auto it = phrases.find(name); it != phrases.end()) return &it->second;
        if (const auto it = musicPhrases.find(name); it != musicPhrases.end()) return &it->second;
        return nullptr;
    };

    const bool hasNotes = r.Has("notes");
    // Comparing the two flags with != refuses a track that has both keys as well as one that has
    // neither.
    r.Check(hasNotes != r.Has("steps"), "a track has either \"notes\" or \"steps\"");
    const std::string key = hasNotes ? "notes" : "steps";
    const JsonReader scoreField = r.Child(key);
    std::string error;
    const std::optional<std::string> score =
        MusicNotation::ExpandPhrases(ReadScore(scoreField), lookup, error);
    if (!score) scoreField.Fail(error);
    if (hasNotes) r.Check(!r.Has("stepsPerBeat"), "stepsPerBeat belongs to step tracks");
    const MusicNotation::Parsed parsed =
        hasNotes ? MusicNotation::ParseNotes(*score, music.beatsPerBar)
                 : MusicNotation::ParseSteps(*score, track.stepsPerBeat, music.beatsPerBar);
    if (!parsed.ok()) scoreField.Fail(parsed.error);
    // Also guards the division below, which needs a length above zero.
    if (parsed.beats <= 0.0) scoreField.Fail("the pattern is empty");

    // A short pattern repeats to fill the piece, so it has to fit a whole number of times.
    const double pieceBeats = music.beats();
    // In a 16-beat piece a 4-beat pattern gives 4 and passes, while a 6-beat one gives about 2.67
    // and is refused. The tolerance of 1e-6 absorbs rounding in lengths such as thirds of a beat.
    // Patterns that are too long are caught first, with a message of their own.
    const double times = pieceBeats / parsed.beats;
    if (parsed.beats > pieceBeats + 1e-6) {
        scoreField.Fail("the pattern lasts " + Number(parsed.beats) + " beats, longer than the piece's " +
                        Number(pieceBeats));
    }
    if (std::abs(times - std::round(times)) > 1e-6) {
        scoreField.Fail("the pattern lasts " + Number(parsed.beats) +
                        " beats, which does not divide the piece's " + Number(pieceBeats));
    }
    const MusicInstrument& instrument = music.instruments[static_cast<std::size_t>(track.instrument)];
    // One voice that follows the note is enough to make the instrument pitched, and such a voice
    // would have no frequency to play for a hit, whose freq is 0.
    const bool isPitched = std::any_of(instrument.voices.begin(), instrument.voices.end(),
                                       [](const SynthVoice& v) { return !v.hasFixedFreq; });
    const bool hasHits = std::any_of(parsed.notes.begin(), parsed.notes.end(),
                                     [](const MusicNote& n) { return n.freq <= 0.0f; });
    if (isPitched && hasHits) {
        scoreField.Fail(
            "instrument " + Quote(instrumentName) +
            " takes its pitch from the notes; hits and steps need a drum (voices with their own freq)");
    }
    // Twelve semitones double the frequency: a transpose of 12 gives 2, -12 gives 0.5 and 7 about
    // 1.498. Hits have freq 0 and are unchanged by the factor.
    const float pitch = static_cast<float>(std::exp2(track.transpose / 12.0));
    // Rounded, not truncated, since a quotient of 3.9999999 passes the check above and must still
    // give 4 copies.
    const int copies = static_cast<int>(std::lround(times));
    track.notes.reserve(parsed.notes.size() * copies);
    for (int c = 0; c < copies; ++c) {
        // Taken by value so the parsed pattern stays as it was for the next copy. In a 4-beat
        // pattern repeated 4 times, a note at beat 1 lands on beats 1, 5, 9 and 13.
        for (MusicNote note : parsed.notes) {
            note.beat += c * parsed.beats;
            note.freq *= pitch;
            track.notes.push_back(note);
        }
    }
    return track;
}

// Goes over the tracks twice: the first pass gathers the instruments they name, and the second
// reads the tracks against that finished list.
MusicDef ReadMusic(const JsonReader& r, const InstrumentTable& shared) {
    MusicDef music = MusicDef::Fields().Read(r);

    InstrumentTable local;
    if (const auto own = r.OptChild("instruments")) local = ReadInstruments(*own);
    PhraseTable phrases;
    if (const auto own = r.OptChild("phrases")) phrases = ReadPhrases(*own);

    // Only the instruments the tracks use are kept; a local one hides a shared one.
    std::map<std::string, int, std::less<>> index;
    const std::vector<JsonReader> tracks = r.ReqArray("tracks", 1, 32).Elements();
    for (const JsonReader& t : tracks) {
        const auto field = t.OptChild("instrument");
        // A missing or mistyped name is passed over here, because ReadTrack reads the same field
        // and reports it there.
        if (!field || !field->IsString()) continue;
        const std::string name = field->Get<std::string>();
        if (index.contains(name)) continue;
        const MusicInstrument* instrument = nullptr;
        if (const auto it = local.find(name); it != local.end()) {
            instrument = &it->second;
        } else if (const auto it2 = shared.find(name); it2 != shared.end()) {
            instrument = &it2->second;
        } else {
            continue;  // reported by ReadTrack
        }
        // The size before the push is the index the instrument is about to get, so this line has
        // to come first. Tracks naming lead, bass and lead give lead 0 and bass 1, two instruments
        // for three tracks.
        index.emplace(name, static_cast<int>(music.instruments.size()));
        music.instruments.push_back(*instrument);
    }
    for (const JsonReader& t : tracks) music.tracks.push_back(ReadTrack(t, music, phrases, index));
    return music;
}

// Resolves "extends" depth first, so a base may stand before or after the sounds that extend it.
// Finished sounds are kept in done_, so a base shared by several is read once, and the references
// handed out stay valid because a std::map does not move its elements. The reader passed in is
// held by reference and must outlive the resolver.
class SoundResolver {
public:
    explicit SoundResolver(const JsonReader& sounds) : sounds_(sounds) {}

    const SoundDef& Resolve(const std::string& name) {
        if (const auto it = done_.find(name); it != done_.end()) return it->second;
        const JsonReader r = sounds_.Child(name);
        // The set holds the chain of sounds now being resolved. If A extends B and B extends A,
        // the second call for A finds it not yet done but already in the set, and fails instead of
        // recursing for ever.
        if (!inProgress_.insert(name).second) r.Fail("\"extends\" goes round in a circle back to this sound");
        SoundDef::Fields().ExpectOnlyKeys(r);
        SoundDef sound;
        if (const auto base = r.OptChild("extends")) {
            const std::string baseName = base->Get<std::string>();
            if (!sounds_.Has(baseName)) base->Fail("no sound named " + Quote(baseName) + " to extend");
            sound = Resolve(baseName);
        } else if (!r.Has("voices")) {
            r.FailAt("voices", "a sound needs voices (or \"extends\" another sound)");
        }
        // A sound's own voices replace the base's whole list; they are not added to it.
        if (r.Has("voices")) sound.voices = ReadVoices(r, false);
        // The rest is read over the base's values, but an extension's transpose adds
        // to its base's.
        const float baseTranspose = sound.transpose;
        // Zeroed so that a sound without the key adds nothing. With a base of 3, an extension of
        // -5 ends at -2, and one that leaves transpose out ends at 3.
        sound.transpose = 0.0f;
        SoundDef::Fields().ReadOver(r, sound);
        sound.transpose += baseTranspose;
        // Checked on the merged sound, not on its own keys, so speech added to an inherited loop
        // is refused too.
        if (sound.isLoop && !sound.speech.empty()) r.FailAt("speech", "a loop cannot speak");
        if (sound.isLoop && sound.LoopSeconds() < 0.05)
            r.FailAt("loop", "a loop needs voices held for a while (set their length)");
        // Worked out from the final voices, whether they were read here or came from the base.
        sound.isStereo = std::any_of(sound.voices.begin(), sound.voices.end(),
                                     [](const SynthVoice& v) { return v.pan != 0.0f; });
        inProgress_.erase(name);
        return done_.emplace(name, std::move(sound)).first->second;
    }

private:
    const JsonReader& sounds_;
    std::map<std::string, SoundDef> done_;
    std::set<std::string> inProgress_;
};

}  // namespace

SoundBankDef SoundBankReader::Read(const JsonReader& root) {
    SoundBankDef::Fields().ExpectOnlyKeys(root);
    SoundBankDef def;
    // Names of sounds and themes together, filled as they are read. It must be complete before the
    // groups are checked against it.
    std::set<std::string> names;

    if (const auto sounds = root.OptChild("sounds")) {
        sounds->Check(sounds->IsObject(), "expected an object of named sounds");
        SoundResolver resolver(*sounds);
        for (const std::string& name : sounds->Keys()) {
            // Stores a copy, since the resolver still needs its own for later sounds that extend
            // this one.
            def.sounds.push_back({name, resolver.Resolve(name)});
            names.insert(name);
        }
    }
    InstrumentTable shared;
    if (const auto instruments = root.OptChild("instruments")) shared = ReadInstruments(*instruments);
    if (const auto music = root.OptChild("music")) {
        for (const std::string& name : music->Keys()) {
            const JsonReader entry = music->Child(name);
            if (names.contains(name)) entry.Fail("a sound has this name too; names must be unique");
            def.music.push_back({name, ReadMusic(entry, shared)});
            names.insert(name);
        }
    }
    if (const auto groups = root.OptChild("groups")) {
        for (const std::string& name : groups->Keys()) {
            const JsonReader list = groups->ReqArray(name, 1);
            SoundBankDef::NamedGroup group{name, {}};
            for (const JsonReader& element : list.Elements()) {
                const std::string clip = element.Get<std::string>();
                // Group names are not added to the set, so a list cannot take in another group by
                // its name.
                if (!names.contains(clip)) element.Fail("no sound or theme named " + Quote(clip));
                group.clips.push_back(clip);
            }
            def.groups.push_back(std::move(group));
        }
    }
    return def;
}

}  // namespace engine
