#pragma once
// What the two panes of the write-program window share: the name field, the category label
// with its pop-up, the destination caption, a bank list of four rows and the program list below
// it, laid out for the pane's height. The device pane writes into the instrument, the phantom
// pane into the phantom collection.
#include <QWidget>

class List_BoxClass;
class QLabel;
class QLineEdit;

class WritePane : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 414;
    static constexpr int DesignHeight = 488;

    // The category number the write stores.
    int categX = 0;
    QLineEdit *sper;
    QLabel *Label3;
    QLabel *Categ11;
    QLabel *Categ;
    QLabel *Label1;

    // Sets the category number and shows its name.
    void setCategory(int category);
    // Lays the two lists out for the pane's height: the bank list four rows, the program list
    // below it in whole rows.
    void resizeMe();
    // Rows the program list shows at a pane height.
    static int programRows(int paneHeight);
    // The write on OK; true when it was done (the window then closes; the device pane's write
    // closes it once told written, WriteProgContainer::writeTold).
    virtual bool action() = 0;

protected:
    WritePane(QWidget *parent, int label1Top);
    // The lists are made by each pane and handed over here.
    void setLists(List_BoxClass *bankList, List_BoxClass *programList);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    List_BoxClass *m_bankList = nullptr;
    List_BoxClass *m_programList = nullptr;
};
