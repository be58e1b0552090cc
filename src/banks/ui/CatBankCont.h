#pragma once
// The category and bank browser of the main window's bank browser: a status line above a list
// of bank-memory programs on the left, and on the right 32 bank buttons (user, factory) above 20
// category buttons. A button fills the list with that bank's or category's programs; a chosen
// row becomes the current program of the editor and of the instrument. The unison and
// arpeggiator filter buttons, six category buttons, the text field and the play-list panel exist
// but stay hidden (the play-list panel is still redrawn by every play-list dump: it is made by
// the first one, or by whatever asks for it first).
#include <QWidget>
#include <array>
#include <functional>

class List_Box_Class;
class PlayListCont;
class QLabel;
class QLineEdit;
class QvLBut;

class CatBankCont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 971;
    static constexpr int kDesignHeight = 534;
    static constexpr int kCatButtons = 26;
    static constexpr int kShownCatButtons = 20;
    static constexpr int kBankButtons = 32;
    static constexpr int kControls = 64;

    explicit CatBankCont(QWidget *parent = nullptr);

    QvLBut *ButC(int index) const;
    QLabel *Stat() const { return m_stat; }
    QvLBut *ButB(int index) const;
    PlayListCont *PlayListC();
    // The play-list panel when something has asked for it, else null (nothing is made).
    PlayListCont *madePlayListC() const { return m_playList; }
    QLineEdit *CatText() const { return m_catText; }
    QvLBut *ButUNIS() const { return m_unison; }
    QvLBut *ButARP() const { return m_arp; }
    List_Box_Class *PrCat() const { return m_prCat; }

    void ButC_Changed(QvLBut *button);
    void ButB_Changed(QvLBut *button);
    void ButUNIS_Changed();
    void ButARP_Changed();
    void PrCat_ACTION(qint64 bank, qint64 program);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QvLBut *makeButton(const QRect &geometry, const QString &formCaption, const std::function<QString()> &caption);
    void showCount(const QString &prefix, const QvLBut *button);

    std::array<QvLBut *, kCatButtons> m_butC{};
    std::array<QvLBut *, kBankButtons> m_butB{};
    QLabel *m_stat = nullptr;
    PlayListCont *m_playList = nullptr;
    QLineEdit *m_catText = nullptr;
    QvLBut *m_unison = nullptr;
    QvLBut *m_arp = nullptr;
    List_Box_Class *m_prCat = nullptr;
};
