/*
 * Turns recipe text into a SoundRecipe, or throws SoundRecipeError at the first thing it cannot
 * accept. SoundRecipe::parse makes a Parser for one text; run() feeds it line by line to
 * statement(), which changes a sound setting, opens a layer, instrument or notes block, or hands
 * the line to the open block. Notes are only collected during this pass. finish() then settles the
 * length and expands the notes into ordinary layers, so tempo, beats and length may stand anywhere
 * in the text.
 */
#include "art/SoundRecipe.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace art {

// The base class gets the joined "file:line: message" text for what(); the bare message is kept
// apart for reason().
SoundRecipeError::SoundRecipeError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), _file(file), _line(line),
      _reason(message) {}

// Accepts a letter in either case, an optional # or b, and one octave digit that may have a minus;
// anything else gives 0. Octaves start at C and MIDI note 69 is 440 Hz: "A4" gives 12 * 5 + 9 =
// 69, so 440, and "C4" gives 60, so about 261.6.
double noteFrequency(const std::string& name) {
    static const int SEMITONE[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return 0;
    char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = SEMITONE[letter - 'A'];
    size_t i = 1;
    // The semitone may leave 0 .. 11 here: "Cb4" becomes -1 and so MIDI 59, the same note as B3,
    // with no special case.
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    if (i >= name.size()) return 0;
    bool negative = name[i] == '-';
    if (negative) ++i;
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

// Bounds a layer's at, dur and every as well as the whole length. The message in finish() spells
// out 120, so it must follow a change made here.
constexpr double MAX_LENGTH_SECONDS = 120;
constexpr double MAX_HZ = 20000;

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

struct NoteSequence {
    std::string instrument;
    int line = 0;
    double atBeat = 0;
    // Kept as raw words until finish(), because the tempo may be given later. Each token has its
    // own line number since one sequence can span many lines.
    std::vector<std::pair<std::string, int>> tokens;  // (token, line)
};

struct Instrument {
    Voice voice;
    double gain = 1;
    // 0 means that no seed was given; the option itself only accepts 1 and up.
    uint32_t seed = 0;
};

// Serves one text only, as run() moves the recipe out at the end. At most one of _voice and _notes
// is set at a time, and that one tells which block is open.
class Parser {
public:
    Parser(const std::string& file) : _file(file) {}

    SoundRecipe run(const std::string& text) {
        _recipe.file = _file;
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++_line;
            // '#' opens a comment at the start of a word; inside one it is a sharp (C#4).
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) {
                    raw.erase(i);
                    break;
                }
            }
            // Splitting on whitespace also drops the carriage return of a CR LF line end.
            auto words = splitWords(raw);
            if (words.empty()) continue;
            statement(words);
        }
        finish();
        return std::move(_recipe);
    }

private:
    // Without a line argument the error names _line, the line being read. finish() passes one
    // where it can, as _line then stands at the end of the text.
    [[noreturn]] void fail(const std::string& message, int line = -1) const {
        throw SoundRecipeError(_file, line < 0 ? _line : line, message);
    }

    double number(const std::string& word, const char* what) const {
        const char* begin = word.c_str();
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        // The whole word must be used up, so "3x" is refused. strtod also reads "nan", which would
        // pass both comparisons in ranged(), hence the test for a finite value.
        if (end == begin || *end != '\0' || !std::isfinite(v))
            fail(std::string("expected a number for ") + what + ", found '" + word + "'");
        return v;
    }

    double ranged(const std::string& word, const char* what, double lo, double hi) const {
        double v = number(word, what);
        if (v < lo || v > hi) {
            std::ostringstream m;
            m << what << " " << word << " is outside " << lo << " .. " << hi;
            fail(m.str());
        }
        return v;
    }

    // A frequency written in Hz or as a note name ("A4").
    double frequency(const std::string& word) const {
        // Trying the note first is unambiguous: a note starts with a letter A to G, and no number
        // that strtod accepts does.
        double note = noteFrequency(word);
        if (note > 0) return note;
        return ranged(word, "frequency", 1, MAX_HZ);
    }

    void needArgs(const std::vector<std::string>& w, size_t minArgs, size_t maxArgs) const {
        size_t n = w.size() - 1;
        if (n < minArgs || n > maxArgs) {
            std::ostringstream m;
            m << "'" << w[0] << "' takes ";
            if (minArgs == maxArgs) m << minArgs;
            else m << minArgs << " to " << maxArgs;
            m << " value" << (maxArgs == 1 ? "" : "s") << ", found " << n;
            fail(m.str());
        }
    }

    // These words end a notes block; a line there with any other first word is taken as notes. A
    // new top-level keyword must be added here as well as in statement(), or it would be swallowed
    // as a note token.
    static bool isTopLevel(const std::string& w) {
        static const std::set<std::string> TOP = {"length", "tempo", "beats", "peak", "fade",
                                                  "seed", "layer", "instrument", "notes"};
        return TOP.count(w) > 0;
    }

    void statement(const std::vector<std::string>& w) {
        const std::string& key = w[0];
        if (_notes && !isTopLevel(key)) {
            for (auto& t : w) _notes->tokens.emplace_back(t, _line);
            return;
        }
        // A top-level word closes the notes block. The sound settings also clear _voice, so a body
        // line such as "wave" after "peak" is refused until a new layer or instrument is opened.
        _notes = nullptr;
        if (key == "length") {
            needArgs(w, 1, 1);
            _length = ranged(w[1], "length", 0.001, MAX_LENGTH_SECONDS);
            _voice = nullptr;
        } else if (key == "tempo") {
            needArgs(w, 1, 1);
            _tempo = ranged(w[1], "tempo", 20, 300);
            _voice = nullptr;
        } else if (key == "beats") {
            needArgs(w, 1, 1);
            _beats = ranged(w[1], "beats", 0.25, 1000);
            _beatsLine = _line;
            _voice = nullptr;
        } else if (key == "peak") {
            needArgs(w, 1, 1);
            _recipe.peakDb = ranged(w[1], "peak", -40, 0);
            _voice = nullptr;
        } else if (key == "fade") {
            needArgs(w, 1, 2);
            _recipe.fadeIn = ranged(w[1], "fade-in", 0, 10);
            _recipe.fadeOut = w.size() > 2 ? ranged(w[2], "fade-out", 0, 10) : _recipe.fadeIn;
            _voice = nullptr;
        } else if (key == "seed") {
            needArgs(w, 1, 1);
            // The upper limit of 4e9 lies below 2^32 (4294967296), so the conversion cannot
            // overflow.
            _recipe.seed = uint32_t(ranged(w[1], "seed", 0, 4e9));
            _voice = nullptr;
        } else if (key == "layer") {
            layerHeader(w);
        } else if (key == "instrument") {
            instrumentHeader(w);
        } else if (key == "notes") {
            notesHeader(w);
        } else {
            if (!_voice) fail("'" + key + "' is not a known statement here (a sound setting, or a layer line before any 'layer')");
            voiceLine(w, *_voice);
        }
    }

    void layerHeader(const std::vector<std::string>& w) {
        Layer layer;
        layer.line = _line;
        // An even number of words after the keyword lets the loop read w[i + 1] for each option.
        if ((w.size() - 1) % 2) fail("'layer' options come in pairs: at T, dur D, gain G, repeat N, every T, jitter J, seed S");
        for (size_t i = 1; i + 1 < w.size(); i += 2) {
            const auto& k = w[i];
            const auto& v = w[i + 1];
            if (k == "at") layer.at = ranged(v, "at", 0, MAX_LENGTH_SECONDS);
            else if (k == "dur") layer.dur = ranged(v, "dur", 0.0005, MAX_LENGTH_SECONDS);
            else if (k == "gain") layer.gain = ranged(v, "gain", 0, 10);
            else if (k == "repeat") layer.repeat = int(ranged(v, "repeat", 1, 1000));
            else if (k == "every") layer.every = ranged(v, "every", 0, MAX_LENGTH_SECONDS);
            else if (k == "jitter") layer.jitter = ranged(v, "jitter", 0, 10);
            else if (k == "seed") layer.seed = uint32_t(ranged(v, "seed", 1, 4e9));
            else fail("unknown layer option '" + k + "'");
        }
        // With no spacing, the repeats would all be placed at the same time, apart from jitter.
        if (layer.repeat > 1 && layer.every <= 0) fail("'repeat' needs 'every' greater than 0");
        _recipe.layers.push_back(std::move(layer));
        // Taken after the push, which may move the vector's storage and leave an older pointer
        // dangling. The next layer replaces it in the same way.
        _voice = &_recipe.layers.back().voice;
    }

    void instrumentHeader(const std::vector<std::string>& w) {
        if (w.size() < 2) fail("'instrument' needs a name");
        if ((w.size() - 2) % 2) fail("'instrument' options come in pairs: gain G, seed S");
        Instrument inst;
        for (size_t i = 2; i + 1 < w.size(); i += 2) {
            if (w[i] == "gain") inst.gain = ranged(w[i + 1], "gain", 0, 10);
            else if (w[i] == "seed") inst.seed = uint32_t(ranged(w[i + 1], "seed", 1, 4e9));
            else fail("unknown instrument option '" + w[i] + "'");
        }
        if (_instruments.count(w[1])) fail("instrument '" + w[1] + "' is defined twice");
        auto& slot = _instruments[w[1]] = inst;
        // Map entries stay where they are when others are added, so this pointer holds while the
        // block is open.
        _voice = &slot.voice;
    }

    void notesHeader(const std::vector<std::string>& w) {
        if (w.size() != 2 && !(w.size() == 4 && w[2] == "at")) fail("write 'notes INSTRUMENT [at BEAT]'");
        // expand() relies on this check when it looks the instrument up with at().
        if (!_instruments.count(w[1])) fail("no instrument '" + w[1] + "' defined before these notes");
        NoteSequence seq;
        seq.instrument = w[1];
        seq.line = _line;
        if (w.size() == 4) seq.atBeat = ranged(w[3], "beat", 0, 1000);
        _sequences.push_back(std::move(seq));
        // Adding a sequence can move the earlier ones, but statement() has already dropped the
        // pointer to the last block.
        _notes = &_sequences.back();
        _voice = nullptr;
    }

    void voiceLine(const std::vector<std::string>& w, Voice& v) {
        const std::string& key = w[0];
        if (key == "wave") {
            needArgs(w, 1, 1);
            static const std::map<std::string, Wave> WAVES = {
                {"sine", Wave::SINE},   {"square", Wave::SQUARE},   {"saw", Wave::SAW},
                {"triangle", Wave::TRIANGLE}, {"noise", Wave::NOISE}, {"pink", Wave::PINK},
                {"brown", Wave::BROWN}, {"crackle", Wave::CRACKLE}, {"pluck", Wave::PLUCK}};
            auto it = WAVES.find(w[1]);
            if (it == WAVES.end()) fail("unknown wave '" + w[1] + "' (sine, square, saw, triangle, noise, pink, brown, crackle, pluck)");
            v.wave = it->second;
        } else if (key == "freq") {
            needArgs(w, 1, 2);
            v.freqFrom = frequency(w[1]);
            v.freqTo = w.size() > 2 ? frequency(w[2]) : v.freqFrom;
        } else if (key == "partials") {
            if (w.size() < 3 || (w.size() - 1) % 2) fail("'partials' takes pairs of ratio and amplitude");
            // A second 'partials' line replaces the first, whereas filter lines add up in the
            // order written.
            v.partials.clear();
            for (size_t i = 1; i + 1 < w.size(); i += 2)
                v.partials.emplace_back(ranged(w[i], "partial ratio", 0.01, 64), ranged(w[i + 1], "partial amplitude", 0, 10));
        } else if (key == "voices") {
            needArgs(w, 1, 2);
            v.voices = int(ranged(w[1], "voices", 1, 16));
            v.spreadCents = w.size() > 2 ? ranged(w[2], "spread", 0, 1200) : 0;
        } else if (key == "vibrato") {
            needArgs(w, 2, 2);
            v.vibratoHz = ranged(w[1], "vibrato rate", 0, 100);
            v.vibratoSemitones = ranged(w[2], "vibrato depth", 0, 24);
        } else if (key == "tremolo") {
            needArgs(w, 2, 2);
            v.tremoloHz = ranged(w[1], "tremolo rate", 0, 200);
            v.tremoloDepth = ranged(w[2], "tremolo depth", 0, 1);
        } else if (key == "density") {
            needArgs(w, 1, 1);
            v.density = ranged(w[1], "density", 0.1, 5000);
        } else if (key == "damp") {
            needArgs(w, 1, 1);
            v.damp = ranged(w[1], "damp", 0.5, 0.99999);
        } else if (key == "drive") {
            needArgs(w, 1, 1);
            v.drive = ranged(w[1], "drive", 0, 50);
        } else if (key == "env") {
            needArgs(w, 4, 4);
            v.env.attack = ranged(w[1], "attack", 0, 60);
            v.env.decay = ranged(w[2], "decay", 0, 60);
            v.env.sustain = ranged(w[3], "sustain", 0, 1);
            v.env.release = ranged(w[4], "release", 0, 60);
        } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
            FilterSpec f;
            f.kind = key == "lowpass" ? FilterKind::LOWPASS : key == "highpass" ? FilterKind::HIGHPASS : FilterKind::BANDPASS;
            std::vector<std::string> rest(w.begin() + 1, w.end());
            // The 'q' pair is cut from the end first, so that only cutoffs remain: "3000 800 q
            // 0.7" leaves 3000 and 800, and "3000 q 0.7" leaves 3000, which then serves as both
            // start and end.
            if (rest.size() >= 2 && rest[rest.size() - 2] == "q") {
                f.q = ranged(rest.back(), "q", 0.1, 40);
                rest.resize(rest.size() - 2);
            }
            if (rest.empty() || rest.size() > 2) fail("'" + key + "' takes a cutoff, an optional end cutoff and an optional 'q Q'");
            f.fromHz = ranged(rest[0], "cutoff", 10, MAX_HZ);
            f.toHz = rest.size() > 1 ? ranged(rest[1], "cutoff", 10, MAX_HZ) : f.fromHz;
            v.filters.push_back(f);
        } else {
            fail("unknown statement '" + key + "'");
        }
    }

    // The order matters: the length must be known before expand() compares note starts with it,
    // and the notes must be expanded before the test for an empty recipe.
    void finish() {
        if (_beats > 0) {
            if (_tempo <= 0) fail("'beats' needs a 'tempo'", _beatsLine);
            if (_length > 0) fail("give either 'length' or 'beats', not both", _beatsLine);
            // 8 beats at tempo 120 give 8 * 60 / 120 = 4 seconds. Both inputs can be in range and
            // the result still too long, hence the check that follows.
            _length = _beats * 60.0 / _tempo;
            if (_length > MAX_LENGTH_SECONDS) fail("the sound is longer than 120 seconds", _beatsLine);
        }
        if (_length <= 0) fail("the recipe has no 'length' (or 'tempo' and 'beats')", std::max(1, _line));
        // Rounded to the nearest whole sample: 0.4 s at 44100 Hz is 17640.
        _recipe.sampleCount = int64_t(std::llround(_length * _recipe.sampleRate));
        for (auto& seq : _sequences) expand(seq);
        // A score of rests alone also ends up here, since a rest makes no layer.
        if (_recipe.layers.empty()) fail("the recipe has no layer and no notes", std::max(1, _line));
        for (auto& l : _recipe.layers)
            if (l.at >= _length) fail("this layer starts at or after the end of the sound", l.line);
    }

    // Walks the tokens with a cursor in beats and adds one layer per sounding note, each with its
    // own copy of the instrument's voice.
    void expand(const NoteSequence& seq) {
        if (_tempo <= 0) fail("notes need a 'tempo'", seq.line);
        const Instrument& inst = _instruments.at(seq.instrument);
        double beatSeconds = 60.0 / _tempo;
        double cursor = seq.atBeat;
        for (auto& [token, line] : seq.tokens) {
            auto colon = token.find(':');
            if (colon == std::string::npos) fail("a note is written NOTE:BEATS (e.g. A3:1 or C4+E4:2 or r:1), found '" + token + "'", line);
            std::string pitch = token.substr(0, colon);
            std::string rest = token.substr(colon + 1);
            double velocity = 1;
            auto colon2 = rest.find(':');
            std::string beatsText = rest.substr(0, colon2);
            if (colon2 != std::string::npos) {
                // ranged() reports _line, which would otherwise still point at the end of the text
                // or at an earlier token.
                _line = line;
                velocity = ranged(rest.substr(colon2 + 1), "velocity", 0, 4);
            }
            _line = line;
            double beats = ranged(beatsText, "note length in beats", 0.01, 1000);
            if (pitch != "r" && pitch != "-") {
                size_t start = 0;
                // The <= gives a trailing plus one more round: "A3+" yields an empty name, which
                // is then refused instead of ignored.
                while (start <= pitch.size()) {
                    auto plus = pitch.find('+', start);
                    std::string name = pitch.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                    double hz = noteFrequency(name);
                    if (hz <= 0) fail("'" + name + "' is not a note name (like A3, C#4, Eb2)", line);
                    double at = cursor * beatSeconds;
                    // A note that starts at or after the end is left out without an error, whereas
                    // a 'layer' line that does so is refused in finish().
                    if (at < _length) {
                        Layer layer;
                        layer.line = line;
                        layer.at = at;
                        // The release is added to the written length: 1 beat at tempo 120 with a
                        // release of 0.01 lasts 0.51 s.
                        layer.dur = beats * beatSeconds + inst.voice.env.release;
                        layer.gain = inst.gain * velocity;
                        // The layer count grows with each note added, so the notes of one
                        // instrument get different seeds. 0 is passed on to mean that none was
                        // given.
                        layer.seed = inst.seed ? inst.seed + uint32_t(_recipe.layers.size()) : 0;
                        layer.voice = inst.voice;
                        layer.voice.freqFrom = layer.voice.freqTo = hz;
                        _recipe.layers.push_back(std::move(layer));
                    }
                    if (plus == std::string::npos) break;
                    start = plus + 1;
                }
            }
            // Advances once per token, so the notes of a chord share their start and a rest only
            // moves the time on.
            cursor += beats;
        }
    }

    std::string _file;
    int _line = 0;
    SoundRecipe _recipe;
    Voice* _voice = nullptr;  // the block that body lines go to
    std::map<std::string, Instrument> _instruments;
    std::vector<NoteSequence> _sequences;
    NoteSequence* _notes = nullptr;
    double _length = 0, _tempo = 0, _beats = 0;
    int _beatsLine = 0;
};

}  // namespace

SoundRecipe SoundRecipe::parse(const std::string& text, const std::string& file) {
    return Parser(file).run(text);
}

}  // namespace art
