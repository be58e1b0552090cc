#pragma once
// What the probes that run the whole editor share: the system clock in microseconds, as they print
// it, and a stand-in that answers every box the editor opens at once, as a user's click would.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>

inline long long nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Every box that opens is answered at once, by a click on its button: Yes, else OK; in another
// dialog, its OK button. Looks every 5 ms from the event loop (the application must exist).
inline void answerEveryBox()
{
    auto *answer = new QTimer(qApp);
    QObject::connect(answer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QAbstractButton *b = box->button(QMessageBox::Yes);
            (b ? b : box->button(QMessageBox::Ok))->click();
        } else if (modal) {
            for (auto *b : modal->findChildren<QPushButton *>())
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                    b->click();
        }
    });
    answer->start(5);
}
