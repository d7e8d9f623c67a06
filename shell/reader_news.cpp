// What screen readers are told of the game, held while more input waits and told in order.
#include "shell/reader_news.h"

#include <utility>

#include "display/game_words.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace shell {
namespace {

// The held news as one report: moves played one after another joined into one account of
// them, words of their own in their place, the same words twice in a row told once (an edge
// hit again), and where the cursor ended up.
std::string Report(const Session& session) {
    std::string report;
    const auto add = [&report](const std::string& words) {
        if (words.empty()) return;
        report += (report.empty() ? "" : " ") + words;
    };
    std::vector<display::MoveNews> moves;
    const std::string* last_words = nullptr;
    for (const auto& item : session.news.items) {
        if (const auto* move = std::get_if<display::MoveNews>(&item)) {
            moves.push_back(*move);
            last_words = nullptr;
            continue;
        }
        add(display::MovesWords(moves));
        moves.clear();
        const std::string& words = std::get<std::string>(item);
        if (last_words == nullptr || *last_words != words) add(words);
        last_words = &words;
    }
    add(display::MovesWords(moves));
    if (session.news.cursor_moved) {
        const Cell& cursor = session.cursor;
        add(display::CursorWords(cursor.column, cursor.row,
                                 session.game.board[cursor.column][cursor.row]));
    }
    return report;
}

bool Holding(const Session& session) { return !session.news.items.empty(); }

}  // namespace

void TellMove(Session& session, const game::Move& move) {
    session.news.items.emplace_back(
        display::MoveNews{move.game.move_count, move.turns, move.game.game_won});
}

void TellWords(Session& session, std::string words) {
    session.news.items.emplace_back(std::move(words));
}

void NoteCursorMove(Session& session) {
    if (Holding(session)) session.news.cursor_moved = true;
}

void TellHeldNewsNow(Session& session) {
    if (!Holding(session)) return;
    platform::AnnounceFromAnyFocus(Report(session));
    session.news = {};
}

void TellHeldNews(Session& session) {
    // Only the player's input counts: news held while the pointer merely moves on would wait
    // for as long as it does.
    if (Holding(session) && platform::InputWaiting()) return;
    TellHeldNewsNow(session);
    // Only between bursts: a name that changed at every move would be one more message a
    // reader must take while it is already behind.
    platform::SetScreenStatus(display::ScreenStatusWords(session.game));
}

}  // namespace shell
