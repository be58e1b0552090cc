#pragma once
// The look of the speech views: the editor's dark panel with light rows, the selected row in
// the editor's selection blue, and grey buttons; drawn background for the views themselves.
class QPainter;
class QRect;
class QWidget;

namespace SpeechLook {

// Style of a speech list or button.
void apply(QWidget &control);
// The background of a speech view.
void paintBackground(QPainter &p, const QRect &area);

} // namespace SpeechLook
