#pragma once
// The credits scroller of the splash and about panel: a small canvas over the splash picture
// that shows the credits list moving up one pixel per step. It draws its own background, copied
// from the part of the splash picture under it, so the text moves over the picture itself. It
// has no timer of its own: its container places it, restarts it (InitCredit) and steps it
// (FireImg).
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class CreditClass : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 152;
    static constexpr int Height = 80;
    static constexpr int TextLeft = 10;
    static constexpr int FirstBaseline = 25;
    static constexpr int LineSpacing = 16;
    static constexpr int TextPixels = 13;

    explicit CreditClass(QWidget *parent = nullptr);

    QImage CRPIC;    // the frame every paint shows
    qint64 CR = 0;   // how far the text has moved up since the last restart
    QStringList NSS; // the credits lines

    // A new run: a fresh frame holding only the splash region whose top-left corner is
    // (left, top) in the splash picture, the canvas's own place on it. CR is the caller's.
    void InitCredit(int left, int top);
    // One step: draws the next frame and asks for a repaint.
    void FireImg();

    // The baseline of line i in the frame drawn while the offset is cr.
    static int baselineOf(int line, qint64 cr) { return FirstBaseline + LineSpacing * line - int(cr); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void MakeCredits();
    void drawBackground(QImage &frame) const;
    static QStringList GetCredits();

    QPoint m_source; // the canvas's place on the splash picture
};
