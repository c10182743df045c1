// Wave playback.
#pragma once

#include <QByteArray>
#include <QString>

// Starts playing a wave file (asynchronously), stopping the sound that is playing; with
// unlessPlaying set nothing is started while a sound plays (the answer is then false). Returns
// false when it cannot play: the file is missing, not a complete RIFF/WAVE PCM file, or the
// program was built without sound support. Under test runs (environment QEL3_TEST=1) nothing is
// heard: a good file counts as playing until StopWavePlayback.
bool PlayWaveFile(const QString& path, bool unlessPlaying = false);

// True while a sound started by PlayWaveFile plays; the local path of the last one started.
bool WavePlaying();
QString CurrentWaveFile();
// Stops the sound that is playing.
void StopWavePlayback();

// True when the bytes form a complete RIFF/WAVE file with a PCM "fmt " chunk and a "data" chunk
// that fits in the file.
bool IsPlayableWave(const QByteArray& bytes);

// Starts playing a compressed sound file (such as MP3) through Qt Multimedia, asynchronously.
// False when the file is missing or the program was built without sound support. Under test
// runs (QEL3_TEST=1) nothing is played: an existing file answers true.
bool PlaySoundFile(const QString& path);
