#pragma once
// The look of the speech views: the editor's dark panel with light rows, the selected row in
// the editor's selection blue, and grey buttons; drawn background for the views themselves.
class QPainter;
class QRect;
class QWidget;

namespace SpeechLook {

// Room kept on each side of a list row's text, and above and below it, in pixels; a rule of
// one pixel closes each row. No side padding: the style keeps its own text margin, and a padding
// of the look's would narrow the drawn text below the width its wrapping was measured for.
inline constexpr int RowPadding = 0;
inline constexpr int RowPaddingV = 1;
inline constexpr int RowTextInset = 2 * RowPaddingV + 1;

// Style of a speech list or button.
void apply(QWidget &control);
// The background of a speech view.
void paintBackground(QPainter &p, const QRect &area);

} // namespace SpeechLook
