/*
 * Gives each hook an empty lambda as its start value, so callers can invoke it without a test;
 * calling an empty std::function would throw.
 */
#include "sequencer/SequencerHooks.h"

namespace SequencerHooks {

std::function<void(bool)> gridMarkStepRange = [](bool) {};
std::function<void()> gridRedraw = [] {};
std::function<void(qint64)> currentTrackChanged = [](qint64) {};
std::function<void(const QString &)> undoCaption = [](const QString &) {};
std::function<void(const QString &)> redoCaption = [](const QString &) {};

// Repeats the start values above, so a new hook needs its default in both places.
void resetToDefaults()
{
    gridMarkStepRange = [](bool) {};
    gridRedraw = [] {};
    currentTrackChanged = [](qint64) {};
    undoCaption = [](const QString &) {};
    redoCaption = [](const QString &) {};
}

} // namespace SequencerHooks
