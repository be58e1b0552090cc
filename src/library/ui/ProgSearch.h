#pragma once
// The "Search" dialog: a search field over the bank programs' names (V_SearchCombo) and a label
// that names the program last found. Made anew at each opening, so the list shows the bank
// memory of that moment; OK, the close box, Return, Enter, Escape or forward delete close it.
#include <QDialog>

class QLabel;
class QvLBut;
class V_SearchCombo;

class ProgSearch : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Width = 320;
    static constexpr int Height = 116;

    // The window, created on first use; the caller shows it.
    static ProgSearch *instance();
    static ProgSearch *existing();

    QLabel *STAT() const { return m_stat; }
    V_SearchCombo *SearchBox_prg() const { return m_box; }
    QvLBut *ButSend() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit ProgSearch(QWidget *parent = nullptr);
    bool windowKey(int byte);

    QLabel *m_stat = nullptr;
    QLabel *m_hint = nullptr;
    V_SearchCombo *m_box = nullptr;
    QvLBut *m_ok = nullptr;
    bool m_opened = false;
};
