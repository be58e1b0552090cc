/*
 * Routes the program model's envelope and display updates to the main window's editor area through
 * three Services hooks. Each hook looks the area up anew when called and drops the update if there
 * is none, so no pointer outlives the window.
 */
#include "mainwindow/EditXWiring.h"

#include "core/Services.h"
#include "editor/EditACon.h"
#include "editor/EnvClass.h"
#include "editor/VoicesCont.h"
#include "mainwindow/EditX.h"

namespace EditXWiring {

namespace {

constexpr int kEnvelopeA = 0;

EditACon *area()
{
    // instance() may answer null, whereas EditX() would make and open the window just to show a
    // value.
    EditX::Window *w = EditX::instance();
    return w && w->VOC() ? w->VOC()->EdP() : nullptr;
}

} // namespace

void connectWindow()
{
    // Program model -> envelope graphs: single changes and whole programs.
    Services::envelopeSetValue = [](int envelope, int stage, int value) {
        // Envelope 0 goes to graph A, any other number to graph B.
        if (EditACon *a = area())
            (envelope == kEnvelopeA ? a->EnvA() : a->EnvB())->set_eValue(stage, value);
    };
    Services::setEnvelopes = [](int envelope) {
        if (EditACon *a = area())
            envelope == kEnvelopeA ? a->SetEnvelopes_A() : a->SetEnvelopes_B();
    };
    // Program model -> the emulated display.
    Services::setLCD = [](const QString &name, const QString &category, const QString &position) {
        if (EditACon *a = area())
            a->setDisplayTexts(name, category, position);
    };
}

// Puts do-nothing functions back, so later model changes still have something to call.
void disconnectWindow()
{
    Services::envelopeSetValue = [](int, int, int) {};
    Services::setEnvelopes = [](int) {};
    Services::setLCD = [](const QString &, const QString &, const QString &) {};
}

} // namespace EditXWiring
