// The boxes over the board, About and How to play: opened from the Help menu, cleared by the
// next press or by Escape.
#include "shell/overlay_boxes.h"

#include "display/cell_drawing.h"
#include "display/overlays.h"
#include "platform/screen.h"
#include "shell/reader_news.h"

namespace shell {

void ShowBox(Session& session, Box box) {
    // What a burst of presses did is told before the box's words, which come after it.
    TellHeldNewsNow(session);
    if (box == Box::About) {
        display::ShowAboutBox();
        platform::AnnounceFromAnyFocus(display::AboutWords());
    } else if (box == Box::HowToPlay) {
        display::ShowHowToPlay();
        platform::AnnounceFromAnyFocus(display::HowToPlayWords());
    } else {
        return;
    }
    session.box = box;
    // A frame drawn over the box's text would only hide some of it.
    HideCursor();
}

void ClearBox(Session& session) {
    if (session.box == Box::None) return;
    display::RedrawBoard(session.game.board);
    platform::PresentScreen();
    TellHeldNewsNow(session);
    // Readers hear the box go before the cursor's cell that shows again.
    platform::AnnounceFromAnyFocus(session.box == Box::About ? display::AboutClosedWords
                                                             : display::HowToPlayClosedWords);
    ForgetBox(session);
}

void ForgetBox(Session& session) {
    if (session.box == Box::None) return;
    session.box = Box::None;
    ShowCursor(session.cursor);
}

}  // namespace shell
