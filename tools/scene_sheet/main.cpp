// glim_scene_sheet: plays a scenario (a level's walkthrough) headless, exactly
// as `glimwarden --script` does, and writes contact sheets of the level's
// scenes, close-ups and items at the steps asked for (see SheetSteps.h) into
// the folder given with --out, and nowhere else. A sheet only reads the game,
// so the scenario passes or fails as it would without sheets.
//
//   glim_scene_sheet assets/walkthroughs/room5.scn --out /tmp/sheets [--at start,captions,end]
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "ContactSheet.h"
#include "SheetSteps.h"
#include "app/HeadlessGame.h"
#include "app/ScenarioRunner.h"
#include "escapes/LevelRoom.h"

namespace sheets {

namespace {

// Steps through a scenario one command at a time and writes sheets in the gaps. It follows the
// level room last noticed: until an action has brought one up, sheet() writes nothing. The game is
// held by reference and must outlive this object.
class SheetRun {
public:
    SheetRun(app::HeadlessGame& game, SheetSteps steps, std::filesystem::path out, std::string scenarioName)
        : _game(game), _steps(steps), _out(std::move(out)), _scenarioName(std::move(scenarioName)) {}

    // Plays the commands; the runner's verdict line, as `--script` prints it.
    app::ScenarioResult play(const std::vector<app::Command>& commands, const std::map<int, std::string>& captions) {
        app::ScenarioRunner runner(_game);
        int actions = 0;
        // Counted beforehand because the halfway action cannot be known while playing.
        for (const app::Command& c : commands) actions += c.isAction();
        int action = 0, lastLine = 0;
        app::ScenarioResult result;
        for (const app::Command& c : commands) {
            if (_steps.captions()) {
                std::string caption;
                // Takes the captions lying between the previous command and this one, and joins
                // several with " / ". The file name carries the command's line, not the caption's.
                for (auto it = captions.upper_bound(lastLine); it != captions.end() && it->first < c.line; ++it)
                    caption += (caption.empty() ? "" : " / ") + it->second;
                if (!caption.empty()) sheet("line" + std::to_string(c.line) + "-" + fileSlug(caption), caption);
            }
            for (int line : _steps.linesUpTo(lastLine, c.line))
                sheet("line" + std::to_string(line), "before line " + std::to_string(c.line) + ": " + c.text);
            lastLine = c.line;

            // A single command per run leaves room for sheets in between; the one runner serves
            // the whole scenario.
            app::ScenarioResult one = runner.run({c});
            if (!one.passed) {
                // The failing result counts one command, so it is given the number passed before
                // it. Returning here also leaves out the closing end sheet.
                one.commands = result.commands;
                return one;
            }
            ++result.commands;
            if (!c.isAction()) continue;
            ++action;
            // Comes before the sheets below, so that a room this action brought up is the one they
            // show.
            noticeRoom();
            // Rounds up: of 5 actions the third is the middle, of 4 the second. When both steps
            // apply, a single sheet is written, named "middle".
            bool every = _steps.every(), middle = _steps.middle() && action == (actions + 1) / 2;
            if (every || middle)
                sheet(std::string(middle ? "middle" : "after") + "-line" + std::to_string(c.line),
                      "after line " + std::to_string(c.line) + ": " + c.text);
        }
        // A finished room is passed over because its listener has written the end sheet already.
        if (_steps.end() && liveRoom() && !liveRoom()->isFinished()) sheet("end", "end of the scenario");
        // A sheet that could not be written fails the run even though every command passed.
        result.passed = _failures == 0;
        result.message = _failures == 0 ? "scenario passed: " + std::to_string(result.commands) + " commands"
                                        : std::to_string(_failures) + " sheet(s) could not be written";
        return result;
    }

private:
    // The cast holds because noticeRoom() stores nothing but level rooms in _room. The lock is
    // released on return, so the pointer is good just as long as something else keeps the room
    // alive.
    escapes::LevelRoom* liveRoom() const { return static_cast<escapes::LevelRoom*>(_room.lock().get()); }

    // A level's room that shows for the first time gets its start sheet, and
    // its end sheet when it finishes (at that moment it is still whole).
    void noticeRoom() {
        auto* room = dynamic_cast<escapes::LevelRoom*>(_game.currentRoom());
        // The weak pointer empties when a room is destroyed, so a new room at the same address
        // still counts as new.
        if (!room || room == liveRoom()) return;
        _room = room->shared_from_this();
        if (_steps.end())
            room->addEventListener(escapes::Room::ROOM_FINISHED, [this, room](runtime::Event& e) {
                // The target test ignores such events from other nodes. It calls write() directly,
                // since sheet() turns away a finished room.
                if (e.target == room) write(*room, "end", "the room finishes");
            });
        if (_steps.start()) sheet("start", "start");
    }

    void sheet(const std::string& tag, const std::string& caption) {
        if (escapes::LevelRoom* room = liveRoom(); room && !room->isFinished()) write(*room, tag, caption);
    }

    void write(escapes::LevelRoom& room, const std::string& tag, const std::string& caption) {
        char number[8];
        // The number runs on across rooms, so file names sort in the order written, as in
        // "004-room5-line12-open-the-box.png". A failed sheet uses up its number too.
        std::snprintf(number, sizeof number, "%03d", _written++);
        std::string name = std::string(number) + "-room" + std::to_string(room.level()) + "-" + tag + ".png";
        std::string title = "Room " + std::to_string(room.level()) + " \u00b7 " + caption + " \u00b7 " + _scenarioName;
        std::string error;
        if (!ContactSheet::write(room, _game.stage(), title, _out / name, error)) {
            std::cerr << "glim_scene_sheet: " << name << ": " << error << "\n";
            // Only counted, so the scenario plays on and play() reports the total.
            ++_failures;
        }
    }

    app::HeadlessGame& _game;
    SheetSteps _steps;
    std::filesystem::path _out;
    std::string _scenarioName;
    std::weak_ptr<runtime::DisplayNode> _room;
    int _written = 0;
    int _failures = 0;
};

}  // namespace

}  // namespace sheets

// Checks the steps, the scenario and the folder before any game is started. Returns 0 for a pass,
// 2 for a bad step list, an unreadable scenario or an unusable folder, and 1 for a syntax error, a
// failed run or an exception; CLI11 chooses the code when the arguments do not parse.
int main(int argc, char** argv) {
    CLI::App cli{"Plays a scenario and writes contact sheets of the level's scenes and close-ups"};
    std::string scenario, out, at = "start,captions,end";
    cli.add_option("scenario", scenario, "Scenario file (a level's walkthrough)")->required();
    cli.add_option("--out", out, "Folder for the sheets (made if missing)")->required();
    cli.add_option("--at", at, "Steps: start, captions, middle, end, every, or line numbers, comma-separated")
        ->capture_default_str();
    CLI11_PARSE(cli, argc, argv);

    std::string error;
    auto steps = sheets::SheetSteps::parse(at, error);
    if (!steps) {
        std::cerr << "glim_scene_sheet: --at: " << error << "\n";
        return 2;
    }
    std::ifstream in(scenario, std::ios::binary);
    if (!in) {
        std::cerr << scenario << ": cannot read the scenario file\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<app::Command> commands;
    try {
        commands = app::parseScenario(text.str());
    } catch (const app::ScenarioSyntaxError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // The error code above is not looked at: what counts is whether a folder is there now, made
    // just now or earlier.
    if (!std::filesystem::is_directory(out)) {
        std::cerr << "glim_scene_sheet: --out " << out << " is not a folder that can be made\n";
        return 2;
    }

    app::ScenarioResult result;
    try {
        app::HeadlessGame game;
        // Declared after the game it refers to, so it is destroyed first.
        sheets::SheetRun run(game, *steps, out, scenario);
        // Captions are read from the same text as the commands, which keeps their line numbers
        // comparable.
        result = run.play(commands, sheets::captionLines(text.str()));
    } catch (const std::exception& e) {
        std::cerr << scenario << ": " << app::describeException(e) << "\n";
        return 1;
    }
    (result.passed ? std::cout : std::cerr) << result.message << "\n";
    for (const std::string& line : result.log) std::cerr << "  " << line << "\n";
    return result.passed ? 0 : 1;
}
