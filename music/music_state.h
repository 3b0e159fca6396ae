// SPDX-License-Identifier: GPL-3.0-or-later
// The music's process-wide objects, constructed before the main window exists.
#ifndef MUSIC_MUSIC_STATE_H
#define MUSIC_MUSIC_STATE_H

#include "music/midi_sequencer.h"
#include "music/music.h"

namespace talvenor {

// ---- the player -------------------------------------------------------------------------------
extern MidiSequencer midiSequencer;  // owns the MIDI device and the song; shared with its timer
extern Music music;                  // the controller (user-interface thread)

}  // namespace talvenor

#endif  // MUSIC_MUSIC_STATE_H
