// What the message pump offers the rest of the Qt layer: the game's own messages in, and its
// start and release.
#pragma once

#include "platform/window.h"

namespace platform::qt {

// Queues a message for WaitEvent behind those already waiting: what the game's own widgets
// report (a menu choice, a level button, a reader's press on the screen, a quit request).
void PushMessage(const Event& message);
// Whether a message waits, so that WaitEvent would return it without blocking.
bool MessageWaiting();

// From here on the window system's messages for the main window become game messages.
void StartMessagePump();
// Stops listening, with nothing queued and nothing known or sampled of the pointer, as before
// the first message.
void ReleaseMessagePump();

}  // namespace platform::qt
