// Waiting while the window stays alive: the installation's pauses dispatch
// the window's events, as the main loop would.
#pragma once

namespace win {

// Lets the window handle its events for a little more than `milliseconds`,
// leaving a quit request in the queue for the main loop. The thread sleeps
// while nothing is waiting.
void WaitProcessingEvents(int milliseconds);

}  // namespace win
