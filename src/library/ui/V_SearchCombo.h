#pragma once
// The search field over the names of the 512 bank programs: an editable combo box that completes
// typed letters in a pop-up and selects (SelectBankProgram, sending) the program whose whole name
// equals the text, case ignored, or the row chosen from its list.
#include <QComboBox>
#include <QList>
#include <functional>

class V_SearchCombo : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int ListEntries = 2561;
    static constexpr int BankPrograms = 512;

    explicit V_SearchCombo(QWidget *parent = nullptr);

    QList<qint64> ENO;   // row j: bank × 1000 + program
    QList<QString> ITEMZ; // row j: the trimmed name
    QString SearchMode;
    qint64 ListUBound = 0;

    // "4" lists the bank programs and switches searching on; anything else leaves the box empty.
    void PREPARESEARCH(const QString &mode);
    void SEARCH(qint64 index);
    // The first row whose text equals `text` (case ignored), or -1 (also for an empty text).
    qint64 FindSelected(const QString &text) const;

    // Keys the box does not consume go on to the window (first byte of the key's text); the
    // window answers whether it consumed the key.
    std::function<bool(int byte)> windowKey;

signals:
    void Changing(qint64 row);
    void CHANGED();
    void FOUND(qint64 bank, qint64 program, const QString &name);
    void CloseIt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rowChosen(qint64 row);
    void textChanged(const QString &text);
    qint64 m_chosen = -1;
};
