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

constexpr std::string_view kWaveNames[] = {"sine", "square", "triangle", "saw", "noise", "pink", "brown"};
constexpr std::string_view kSweepNames[] = {"exp", "linear"};
constexpr float kMaxSeconds = 30.0f;

using PhraseTable = std::map<std::string, std::string, std::less<>>;
using InstrumentTable = std::map<std::string, MusicInstrument, std::less<>>;

bool IsTonal(Waveform w) {
    return w == Waveform::Sine || w == Waveform::Square || w == Waveform::Triangle || w == Waveform::Saw;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Number(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

float ReadFreq(const JsonReader& r) {
    if (r.IsString()) {
        const std::string text = r.Get<std::string>();
        const std::optional<float> freq = MusicNotation::NoteFrequency(text);
        if (!freq) r.Fail(Quote(text) + " is not a note name like A4, C#5 or Bb3");
        return *freq;
    }
    return r.GetInRange<float>(1.0f, 20000.0f);
}

Waveform ReadShape(const JsonReader& r, std::string_view key) {
    return r.OptEnum<Waveform>(key, JsonReader::Names(kWaveNames), Waveform::Sine);
}

Envelope ReadEnvelope(const JsonReader& r) {
    Envelope env;
    if (r.IsArray()) {
        r.Check(r.Size() == 4 || r.Size() == 5,
                "an envelope array is [attack, decay, sustain, release] or with a curve");
        env.attack = r.Index(0).GetInRange<float>(0.0f, kMaxSeconds);
        env.decay = r.Index(1).GetInRange<float>(0.0f, kMaxSeconds);
        env.sustain = r.Index(2).GetInRange<float>(0.0f, 1.0f);
        env.release = r.Index(3).GetInRange<float>(0.0f, kMaxSeconds);
        if (r.Size() == 5) env.curve = r.Index(4).GetInRange<float>(0.1f, 8.0f);
        return env;
    }
    r.ExpectOnlyKeys({"a", "d", "s", "r", "curve", "doc"});
    env.attack = r.OptInRange<float>("a", env.attack, 0.0f, kMaxSeconds);
    env.decay = r.OptInRange<float>("d", env.decay, 0.0f, kMaxSeconds);
    env.sustain = r.OptInRange<float>("s", env.sustain, 0.0f, 1.0f);
    env.release = r.OptInRange<float>("r", env.release, 0.0f, kMaxSeconds);
    env.curve = r.OptInRange<float>("curve", env.curve, 0.1f, 8.0f);
    return env;
}

SynthFilter ReadFilter(const JsonReader& r) {
    SynthFilter filter;
    if (r.IsNumber()) {
        filter.from = r.GetInRange<float>(10.0f, 20000.0f);
    } else if (r.IsArray()) {
        r.Check(r.Size() == 2, "a filter sweep is [from, to] in Hz");
        filter.from = r.Index(0).GetInRange<float>(10.0f, 20000.0f);
        filter.to = r.Index(1).GetInRange<float>(10.0f, 20000.0f);
    } else {
        r.ExpectOnlyKeys({"from", "to", "poles", "doc"});
        filter.from = r.ReqInRange<float>("from", 10.0f, 20000.0f);
        filter.to = r.OptInRange<float>("to", 0.0f, 10.0f, 20000.0f);
        filter.poles = r.OptInRange<int>("poles", 1, 1, 4);
    }
    return filter;
}

SynthRepeat ReadRepeat(const JsonReader& r) {
    r.ExpectOnlyKeys(
        {"count", "interval", "pitchStep", "gainStep", "jitter", "pitchJitter", "gainJitter", "doc"});
    SynthRepeat rep;
    rep.count = r.ReqInRange<int>("count", 1, 128);
    rep.interval = r.OptInRange<float>("interval", 0.0f, 0.0f, 10.0f);
    rep.pitchStep = r.OptInRange<float>("pitchStep", 0.0f, -24.0f, 24.0f);
    rep.gainStep = r.OptInRange<float>("gainStep", 1.0f, 0.0f, 2.0f);
    rep.jitter = r.OptInRange<float>("jitter", 0.0f, 0.0f, 10.0f);
    rep.pitchJitter = r.OptInRange<float>("pitchJitter", 0.0f, 0.0f, 24.0f);
    rep.gainJitter = r.OptInRange<float>("gainJitter", 0.0f, 0.0f, 1.0f);
    return rep;
}

SynthEcho ReadEcho(const JsonReader& r) {
    r.ExpectOnlyKeys({"delay", "feedback", "mix", "doc"});
    SynthEcho echo;
    echo.delay = r.ReqInRange<float>("delay", 0.001f, 2.0f);
    echo.feedback = r.OptInRange<float>("feedback", 0.3f, 0.0f, 0.9f);
    echo.mix = r.OptInRange<float>("mix", 0.3f, 0.0f, 1.0f);
    return echo;
}

SynthVoice ReadVoice(const JsonReader& r, bool isInstrument) {
    r.ExpectOnlyKeys({"doc",        "wave",      "duty",   "freq",    "freqEnd",  "sweep",   "sweepTime",
                      "sweepSemis", "transpose", "unison", "detune",  "vibrato",  "tremolo", "fm",
                      "env",        "length",    "start",  "lowpass", "highpass", "drive",   "crush",
                      "gain",       "pan",       "repeat", "seed",    "fallback"});
    SynthVoice v;
    v.wave = ReadShape(r, "wave");
    v.duty = r.OptInRange<float>("duty", 0.5f, 0.01f, 0.99f);
    if (r.Has("freq")) {
        if (v.wave == Waveform::PinkNoise || v.wave == Waveform::BrownNoise) {
            r.FailAt("freq", "pink and brown noise have no pitch; stepped noise is \"noise\" with a freq");
        }
        v.freq = ReadFreq(r.Child("freq"));
    } else if (isInstrument && IsTonal(v.wave)) {
        v.hasFixedFreq = false;
    } else if (IsTonal(v.wave)) {
        r.FailAt("freq", "a tonal voice needs a frequency, in Hz or as a note name such as \"A4\"");
    } else {
        v.freq = 0.0f;
    }
    if (r.Has("freqEnd")) {
        if (!v.hasFixedFreq) r.FailAt("freqEnd", "this voice follows the note; glide it with sweepSemis");
        if (v.freq <= 0.0f) r.FailAt("freqEnd", "a sweep needs a starting freq");
        v.freqEnd = ReadFreq(r.Child("freqEnd"));
    }
    v.sweepSemis = r.OptInRange<float>("sweepSemis", 0.0f, -96.0f, 96.0f);
    v.sweepTime = r.OptInRange<float>("sweepTime", 0.0f, 0.0f, kMaxSeconds);
    v.isSweepLinear = r.OptEnum<int>("sweep", JsonReader::Names(kSweepNames), 0) == 1;
    v.transpose = r.OptInRange<float>("transpose", 0.0f, -48.0f, 48.0f);
    v.unison = r.OptInRange<int>("unison", 1, 1, 7);
    v.detune = r.OptInRange<float>("detune", 0.0f, 0.0f, 100.0f);
    if (const auto vib = r.OptChild("vibrato")) {
        vib->ExpectOnlyKeys({"rate", "depth", "delay", "shape", "doc"});
        v.vibratoRate = vib->ReqInRange<float>("rate", 0.0f, 60.0f);
        v.vibratoDepth = vib->ReqInRange<float>("depth", 0.0f, 24.0f);
        v.vibratoDelay = vib->OptInRange<float>("delay", 0.0f, 0.0f, kMaxSeconds);
        v.vibratoShape = ReadShape(*vib, "shape");
    }
    if (const auto trem = r.OptChild("tremolo")) {
        trem->ExpectOnlyKeys({"rate", "depth", "shape", "doc"});
        v.tremoloRate = trem->ReqInRange<float>("rate", 0.0f, 100.0f);
        v.tremoloDepth = trem->ReqInRange<float>("depth", 0.0f, 1.0f);
        v.tremoloShape = ReadShape(*trem, "shape");
    }
    if (const auto fm = r.OptChild("fm")) {
        fm->ExpectOnlyKeys({"ratio", "index", "indexEnd", "doc"});
        v.fmRatio = fm->ReqInRange<float>("ratio", 0.01f, 32.0f);
        v.fmIndex = fm->ReqInRange<float>("index", 0.0f, 50.0f);
        v.fmIndexEnd = fm->OptInRange<float>("indexEnd", -1.0f, 0.0f, 50.0f);
    }
    if (const auto env = r.OptChild("env")) v.env = ReadEnvelope(*env);
    v.length = r.OptInRange<float>("length", -1.0f, 0.0f, kMaxSeconds);
    v.start = r.OptInRange<float>("start", 0.0f, 0.0f, kMaxSeconds);
    if (const auto lp = r.OptChild("lowpass")) v.lowpass = ReadFilter(*lp);
    if (const auto hp = r.OptChild("highpass")) v.highpass = ReadFilter(*hp);
    v.drive = r.OptInRange<float>("drive", 0.0f, 0.0f, 50.0f);
    if (const auto crush = r.OptChild("crush")) {
        crush->ExpectOnlyKeys({"bits", "rate", "doc"});
        v.crushBits = crush->OptInRange<int>("bits", 0, 1, 16);
        v.crushRate = crush->OptInRange<float>("rate", 0.0f, 100.0f, 44100.0f);
        crush->Check(v.crushBits > 0 || v.crushRate > 0.0f, "a crush needs bits, a rate or both");
    }
    v.gain = r.OptInRange<float>("gain", 1.0f, 0.0f, 4.0f);
    v.pan = r.OptInRange<float>("pan", 0.0f, -1.0f, 1.0f);
    if (const auto rep = r.OptChild("repeat")) v.repeat = ReadRepeat(*rep);
    v.seed = static_cast<std::uint32_t>(r.OptInRange<std::int64_t>("seed", 0, 0, 0xFFFFFFFFll));
    v.isFallback = r.Opt<bool>("fallback", false);
    if (v.isFallback && isInstrument) r.FailAt("fallback", "only a sound's voices can stand in for speech");
    return v;
}

std::vector<SynthVoice> ReadVoices(const JsonReader& r, bool isInstrument) {
    std::vector<SynthVoice> voices;
    for (const JsonReader& element : r.ReqArray("voices", 1, 32).Elements()) {
        voices.push_back(ReadVoice(element, isInstrument));
    }
    return voices;
}

MusicInstrument ReadInstrument(const JsonReader& r, const std::string& name) {
    r.ExpectOnlyKeys({"doc", "voices", "gate"});
    MusicInstrument instrument;
    instrument.name = name;
    instrument.voices = ReadVoices(r, true);
    instrument.gate = r.OptInRange<float>("gate", 0.9f, 0.05f, 4.0f);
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
        if (!text.empty()) text += ", ";
        text += part.Get<std::string>();
    }
    return text;
}

MusicTrack ReadTrack(const JsonReader& r, const MusicDef& music, const PhraseTable& musicPhrases,
                     const std::map<std::string, int, std::less<>>& instrumentIndex) {
    r.ExpectOnlyKeys(
        {"doc", "instrument", "notes", "steps", "stepsPerBeat", "gain", "pan", "transpose", "phrases"});
    MusicTrack track;
    const JsonReader instrumentField = r.Child("instrument");
    const std::string instrumentName = instrumentField.Get<std::string>();
    const auto found = instrumentIndex.find(instrumentName);
    if (found == instrumentIndex.end()) instrumentField.Fail("no instrument named " + Quote(instrumentName));
    track.instrument = found->second;
    track.gain = r.OptInRange<float>("gain", 1.0f, 0.0f, 4.0f);
    track.pan = r.OptInRange<float>("pan", 0.0f, -1.0f, 1.0f);
    const float transpose = r.OptInRange<float>("transpose", 0.0f, -48.0f, 48.0f);

    PhraseTable phrases;
    if (const auto own = r.OptChild("phrases")) phrases = ReadPhrases(*own);
    const MusicNotation::PhraseLookup lookup = [&](std::string_view name) -> const std::string* {
        if (const auto it = phrases.find(name); it != phrases.end()) return &it->second;
        if (const auto it = musicPhrases.find(name); it != musicPhrases.end()) return &it->second;
        return nullptr;
    };

    const bool hasNotes = r.Has("notes");
    r.Check(hasNotes != r.Has("steps"), "a track has either \"notes\" or \"steps\"");
    const std::string key = hasNotes ? "notes" : "steps";
    const JsonReader scoreField = r.Child(key);
    std::string error;
    const std::optional<std::string> score =
        MusicNotation::ExpandPhrases(ReadScore(scoreField), lookup, error);
    if (!score) scoreField.Fail(error);
    const int stepsPerBeat = r.OptInRange<int>("stepsPerBeat", 4, 1, 12);
    if (hasNotes) r.Check(!r.Has("stepsPerBeat"), "stepsPerBeat belongs to step tracks");
    const MusicNotation::Parsed parsed =
        hasNotes ? MusicNotation::ParseNotes(*score, music.beatsPerBar)
                 : MusicNotation::ParseSteps(*score, stepsPerBeat, music.beatsPerBar);
    if (!parsed.ok()) scoreField.Fail(parsed.error);
    if (parsed.beats <= 0.0) scoreField.Fail("the pattern is empty");

    // A short pattern repeats to fill the piece, so it has to fit a whole number of times.
    const double pieceBeats = music.beats();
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
    const bool isPitched = std::any_of(instrument.voices.begin(), instrument.voices.end(),
                                       [](const SynthVoice& v) { return !v.hasFixedFreq; });
    const bool hasHits = std::any_of(parsed.notes.begin(), parsed.notes.end(),
                                     [](const MusicNote& n) { return n.freq <= 0.0f; });
    if (isPitched && hasHits) {
        scoreField.Fail(
            "instrument " + Quote(instrumentName) +
            " takes its pitch from the notes; hits and steps need a drum (voices with their own freq)");
    }
    const float pitch = static_cast<float>(std::exp2(transpose / 12.0));
    const int copies = static_cast<int>(std::lround(times));
    track.notes.reserve(parsed.notes.size() * copies);
    for (int c = 0; c < copies; ++c) {
        for (MusicNote note : parsed.notes) {
            note.beat += c * parsed.beats;
            note.freq *= pitch;
            track.notes.push_back(note);
        }
    }
    return track;
}

MusicDef ReadMusic(const JsonReader& r, const InstrumentTable& shared) {
    r.ExpectOnlyKeys({"doc", "bpm", "bars", "beatsPerBar", "swing", "instruments", "phrases", "tracks",
                      "echo", "peak", "gain"});
    MusicDef music;
    music.bpm = r.ReqInRange<float>("bpm", 40.0f, 300.0f);
    music.bars = r.ReqInRange<int>("bars", 1, 64);
    music.beatsPerBar = r.OptInRange<int>("beatsPerBar", 4, 1, 12);
    music.swing = r.OptInRange<float>("swing", 0.0f, 0.0f, 0.5f);
    if (const auto echo = r.OptChild("echo")) music.echo = ReadEcho(*echo);
    music.peak = r.OptInRange<float>("peak", 0.85f, 0.05f, 1.0f);
    music.gain = r.OptInRange<float>("gain", 1.0f, 0.0f, 1.0f);

    InstrumentTable local;
    if (const auto own = r.OptChild("instruments")) local = ReadInstruments(*own);
    PhraseTable phrases;
    if (const auto own = r.OptChild("phrases")) phrases = ReadPhrases(*own);

    // Only the instruments the tracks use are kept; a local one hides a shared one.
    std::map<std::string, int, std::less<>> index;
    const std::vector<JsonReader> tracks = r.ReqArray("tracks", 1, 32).Elements();
    for (const JsonReader& t : tracks) {
        const auto field = t.OptChild("instrument");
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
        index.emplace(name, static_cast<int>(music.instruments.size()));
        music.instruments.push_back(*instrument);
    }
    for (const JsonReader& t : tracks) music.tracks.push_back(ReadTrack(t, music, phrases, index));
    return music;
}

// Spoken text goes to a speech synthesiser as its input, so it is kept to words and
// plain punctuation, and voice names to what such a name is made of.
bool IsSpeakable(const std::string& text) {
    if (text.empty() || text.size() > 80 || text.front() == '-') return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view(" .,!?'-").find(c) != std::string_view::npos;
    });
}
bool IsVoiceName(const std::string& voice) {
    if (voice.empty() || voice.size() > 40 || voice.front() == '-') return false;
    return std::all_of(voice.begin(), voice.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '_';
    });
}

std::vector<SpeechLine> ReadSpeech(const JsonReader& list) {
    std::vector<SpeechLine> lines;
    for (const JsonReader& r : list.Elements()) {
        r.ExpectOnlyKeys({"doc", "text", "voice", "pitch", "speed", "at", "gain"});
        SpeechLine line;
        line.text = r.Req<std::string>("text");
        if (!IsSpeakable(line.text))
            r.FailAt("text", "spoken text is up to 80 letters, digits, spaces and . , ! ? ' - (not first)");
        line.voice = r.Opt<std::string>("voice", line.voice);
        if (!IsVoiceName(line.voice)) r.FailAt("voice", "a voice name is letters, digits, + - and _");
        line.pitch = r.OptInRange<int>("pitch", line.pitch, 0, 99);
        line.speed = r.OptInRange<int>("speed", line.speed, 80, 450);
        line.at = r.OptInRange<float>("at", 0.0f, 0.0f, 30.0f);
        line.gain = r.OptInRange<float>("gain", 1.0f, 0.0f, 4.0f);
        lines.push_back(std::move(line));
    }
    return lines;
}

class SoundResolver {
public:
    explicit SoundResolver(const JsonReader& sounds) : sounds_(sounds) {}

    const SoundDef& Resolve(const std::string& name) {
        if (const auto it = done_.find(name); it != done_.end()) return it->second;
        const JsonReader r = sounds_.Child(name);
        if (!inProgress_.insert(name).second) r.Fail("\"extends\" goes round in a circle back to this sound");
        r.ExpectOnlyKeys({"doc", "extends", "voices", "repeat", "echo", "transpose", "peak", "normalize",
                          "gain", "loop", "speech"});
        SoundDef sound;
        if (const auto base = r.OptChild("extends")) {
            const std::string baseName = base->Get<std::string>();
            if (!sounds_.Has(baseName)) base->Fail("no sound named " + Quote(baseName) + " to extend");
            sound = Resolve(baseName);
        } else if (!r.Has("voices")) {
            r.FailAt("voices", "a sound needs voices (or \"extends\" another sound)");
        }
        if (r.Has("voices")) sound.voices = ReadVoices(r, false);
        if (const auto rep = r.OptChild("repeat")) sound.repeat = ReadRepeat(*rep);
        if (const auto echo = r.OptChild("echo")) sound.echo = ReadEcho(*echo);
        // An extension's transpose adds to its base's.
        sound.transpose += r.OptInRange<float>("transpose", 0.0f, -48.0f, 48.0f);
        sound.peak = r.OptInRange<float>("peak", sound.peak, 0.01f, 1.0f);
        sound.normalize = r.Opt<bool>("normalize", sound.normalize);
        sound.gain = r.OptInRange<float>("gain", sound.gain, 0.0f, 1.0f);
        sound.isLoop = r.Opt<bool>("loop", sound.isLoop);
        if (r.Has("speech")) sound.speech = ReadSpeech(r.ReqArray("speech", 1, 8));
        if (sound.isLoop && !sound.speech.empty()) r.FailAt("speech", "a loop cannot speak");
        if (sound.isLoop && sound.LoopSeconds() < 0.05)
            r.FailAt("loop", "a loop needs voices held for a while (set their length)");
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
    root.ExpectOnlyKeys({"doc", "instruments", "sounds", "music", "groups"});
    SoundBankDef def;
    std::set<std::string> names;

    if (const auto sounds = root.OptChild("sounds")) {
        sounds->Check(sounds->IsObject(), "expected an object of named sounds");
        SoundResolver resolver(*sounds);
        for (const std::string& name : sounds->Keys()) {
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
                if (!names.contains(clip)) element.Fail("no sound or theme named " + Quote(clip));
                group.clips.push_back(clip);
            }
            def.groups.push_back(std::move(group));
        }
    }
    return def;
}

}  // namespace engine
