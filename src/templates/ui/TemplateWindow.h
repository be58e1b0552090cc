#pragma once
// What the two template windows share: a drawn face below the menu bar, the row grid of a
// template store, SEND and "Auto Send" (while it is on, SEND is hidden and every choice of a row,
// the same row again included, sends at once), the grid laid out in whole rows for the window's
// height with SEND level with its foot, keys offered to the computer-keyboard notes, and a close
// that only hides the window while the application runs.
#include <QMainWindow>

class QCheckBox;
class QvLBut;
class SeqGridCont;

class TemplateWindow : public QMainWindow
{
    Q_OBJECT
public:
    bool AutoSend = false;

    SeqGridCont *grid() const { return m_grid; }
    QvLBut *ButSend() const { return m_send; }
    QCheckBox *CheckAuto() const { return m_auto; }
    // The drawn content below the menu bar.
    QWidget *face() const { return m_face; }

    void ResizeMe();
    // The caption of a cell: 1-based number, program name, category name.
    QString captionOf(int row, int column) const;
    // The face's painting: its fill (none when faceFill() is invalid) and the "Auto Send" words.
    void paintFace(QPainter &g) const;

protected:
    explicit TemplateWindow(QWidget *parent = nullptr);

    // Places the grid (made on face() by the subclass), SEND and the check box, and binds them.
    void placeControls(SeqGridCont *grid, const QRect &gridRect, const QRect &sendRect, const QRect &autoRect);
    // True while the grid is shown with at least one template.
    bool gridShown() const;
    // SEND: the selected template into the edit program and out to the instrument.
    virtual void sendSelected() = 0;
    virtual QColor faceFill() const = 0;
    // Runs once when the window really closes (the application quits).
    virtual void closingForGood() {}
    // True: every key is taken, also those the note keys do not use.
    bool m_takesEveryKey = false;

    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CheckAuto_Action();

    QWidget *m_face = nullptr;
    SeqGridCont *m_grid = nullptr;
    QvLBut *m_send = nullptr;
    QCheckBox *m_auto = nullptr;
};
