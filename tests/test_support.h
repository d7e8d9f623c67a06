// Shared set-up for tests that run the game against the recording platform.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "shell/game_shell.h"
#include "shell/session.h"
#include "tests/board_rows.h"

namespace tumblet_test {

using platform::EventCode;
using platform::fake::FormatCall;
using platform::fake::ScriptedEvent;

// Scripted messages, each with the pointer the pass that takes it samples (outside by default).
inline ScriptedEvent Plain(EventCode code, int x = -1, int y = -1) {
    return {{.code = code}, x, y};
}
inline ScriptedEvent Menu(int id) { return {{.code = EventCode::MenuEvent, .item_id = id}}; }
inline ScriptedEvent Gadget(int id) { return {{.code = EventCode::GadgetEvent, .item_id = id}}; }
// A left press with the pointer sampled at (x, y) of the inner area.
inline ScriptedEvent PressAt(int x, int y) { return Plain(EventCode::LeftButtonDown, x, y); }
inline ScriptedEvent Key(platform::ScreenKey key) {
    return {{.code = EventCode::ScreenKeyEvent, .key = key}};
}
// A screen reader's press on the area whose centre is (x, y) of the drawing screen.
inline ScriptedEvent ReaderPress(int x, int y) {
    return {{.code = EventCode::ScreenPressEvent, .x = x, .y = y}};
}
// The message as one that came while the pass before it ran, a turn's animation say, and so
// already waited when that pass ended.
inline ScriptedEvent Queued(ScriptedEvent event) {
    event.queued = true;
    return event;
}

// Each test starts from a fresh fake, and owns the session it plays in.
class FakePlatformTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    // No calls recorded and a session as it is before start-up: for each case of a loop.
    void Fresh() {
        platform::fake::Reset();
        session_ = {};
    }
    shell::Session session_;
};

// Runs the game in the session over the scripted events and then a close, which must end it.
// Gives the exit code it ended with, or -1, with a failure, when it did not end.
inline int RunToClose(shell::Session& session,
                      const std::vector<platform::fake::ScriptedEvent>& events) {
    auto& scripted = platform::fake::State().events;
    scripted.assign(events.begin(), events.end());
    scripted.push_back(Plain(EventCode::CloseEvent));
    try {
        shell::RunGame(session);
    } catch (const platform::fake::ProgramEnded& ended) {
        return ended.exit_code;
    } catch (const platform::fake::ScriptRanOut&) {
        ADD_FAILURE() << "the game went on waiting after the window was closed";
        return -1;
    }
}

// Starts the game in the session and runs the scripted events, leaving it waiting for the next.
inline void StartAndRun(shell::Session& session,
                        const std::vector<platform::fake::ScriptedEvent>& events) {
    platform::fake::State().events.assign(events.begin(), events.end());
    try {
        shell::RunGame(session);
    } catch (const platform::fake::ScriptRanOut&) {
    }
}

// Runs one pass of the loop in the session for each scripted event, from where it stands.
inline void RunPasses(shell::Session& session,
                      const std::vector<platform::fake::ScriptedEvent>& events) {
    platform::fake::State().events.assign(events.begin(), events.end());
    for (std::size_t i = 0; i < events.size(); ++i) shell::RunOnePass(session);
}

}  // namespace tumblet_test
