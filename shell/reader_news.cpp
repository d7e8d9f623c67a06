// What screen readers are told of the game, held while more input waits and told in order.
#include "shell/reader_news.h"

#include <utility>

#include "display/game_words.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace shell {
namespace {

// The held news as one report, in the order it happened: moves played one after another
// joined into one account of them, the cursor's moves between them told where they came (the
// last of several in a row alone), words of their own in their place, and the same words twice
// in a row told once (an edge hit again).
std::string Report(const HeldNews& news) {
    std::string report;
    const auto add = [&report](const std::string& words) {
        if (words.empty()) return;
        report += (report.empty() ? "" : " ") + words;
    };
    std::vector<display::MoveNews> moves;
    const std::string* last_words = nullptr;
    const CursorNews* cursor = nullptr;
    const auto add_cursor = [&] {
        if (cursor != nullptr) add(cursor->words);
        cursor = nullptr;
    };
    for (const auto& item : news.items) {
        if (const auto* move = std::get_if<display::MoveNews>(&item)) {
            add_cursor();
            moves.push_back(*move);
            last_words = nullptr;
            continue;
        }
        add(display::MovesWords(moves));
        moves.clear();
        if (const auto* moved = std::get_if<CursorNews>(&item)) {
            cursor = moved;
            last_words = nullptr;
            continue;
        }
        add_cursor();
        const std::string& words = std::get<std::string>(item);
        if (last_words == nullptr || *last_words != words) add(words);
        last_words = &words;
    }
    add(display::MovesWords(moves));
    add_cursor();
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
    if (!Holding(session)) return;
    const Cell& cursor = session.cursor;
    session.news.items.emplace_back(CursorNews{display::CursorWords(
        cursor.column, cursor.row, session.game.board[cursor.column][cursor.row])});
}

void TellHeldNewsNow(Session& session) {
    if (!Holding(session)) return;
    platform::AnnounceFromAnyFocus(Report(session.news));
    session.news = {};
}

void TellHeldNews(Session& session) {
    // Only the player's input counts: news held while the pointer merely moves on would wait
    // for as long as it does.
    if (Holding(session) && platform::InputWaiting()) return;
    TellHeldNewsNow(session);
    // Only between bursts: a name that changed at every move would be one more message a
    // reader must take while it is already behind. Most passes (every move of the pointer)
    // leave the game as it was, and its words with it.
    if (session.status_given_for == session.game) return;
    platform::SetScreenStatus(display::ScreenStatusWords(session.game));
    session.status_given_for = session.game;
}

}  // namespace shell
