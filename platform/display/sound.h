// Beeps as short tones through SDL audio. Without an audio device the tones are silent; the
// kernel counts every beep either way.
#pragma once

namespace display {

// Plays a tone of the given pitch and length without waiting for it to end.
// Returns false when there is no audio device (nothing is played).
bool playTone(int frequencyHz, int milliseconds);

// Closes the audio device, if one was opened.
void closeSound();

} // namespace display
