#pragma once
// A status line that words one parameter change exchanged with the instrument: its NRPN number,
// the parameter and its catalogue label, and the value, on one line or two. It draws into an
// image of its own (made by InitializeMe) and paints by copying it. The top frame keeps two,
// hidden; nothing gives them a text.
#include "widgets/DrawnControl.h"

#include <QColor>
#include <QImage>
#include <QStringList>

class StatusLabel : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int SeqPlayNumber = 4198;
    static constexpr int SeqRecordNumber = 4199;
    static constexpr int MainFirst = 4096;
    static constexpr int ValueTextLast = 187;

    explicit StatusLabel(QWidget *parent = nullptr);

    QString xCaption;
    QString TextFont;
    qint64 FontSize = 0;
    QColor ForeColor{0, 0, 0};
    bool Bold = false;
    qint64 Justif = 0;
    qint64 OffsetTop = 0;
    qint64 CommandFlag = 0;
    QColor BackColor{0, 0, 0};
    QImage PPP;
    QStringList MessIn;

    void setBounds(int left, int top, int width, int height);
    void InitializeMe(const QString &caption, const QString &font, qint64 size, const QColor &fore, bool bold,
                      qint64 justif, const QColor &back);
    void Caption(const QString &text);
    void CaptionTRN(qint64 number, qint64 value);
    void CaptionREC(qint64 number, qint64 value);
    void CaptionTRN_NR(qint64 number, qint64 value);
    void CaptionREC_NR(qint64 number, qint64 value);

    // The texts alone (no drawing): the one-line forms, and the two lines of the _NR forms. An
    // empty first line of CaptionTRN_NR means "nothing happens".
    static QString lineTRN(qint64 number, qint64 value);
    static QString lineREC(qint64 number, qint64 value);
    static QStringList linesTRN_NR(qint64 number, qint64 value);
    static QStringList linesREC_NR(qint64 number, qint64 value);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseUpEvent(const QPoint &pos) override;

private:
    void drawOneLine();
    void drawTwoLines(const QString &second);
};
