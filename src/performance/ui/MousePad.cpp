#include "performance/ui/MousePad.h"

#include "core/DataStore.h"
#include "core/Declaration_Module.h"
#include "core/Miscellenous.h"
#include "core/ui/DeclarationWidgets.h"
#include "menus/ui/ToolWindowMenus.h"
#include "midi/Key_Piano_Module.h"
#include "performance/PadPresetClass.h"
#include "performance/ui/PadControl.h"
#include "prefs/Preferences_Module.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>

namespace {

QPointer<MousePad> g_window;
const QColor kFill(41, 41, 41);

} // namespace

MousePad::MousePad()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("MousePad"));
    setWindowTitle(QStringLiteral("X-Y Pad"));
    setFocusPolicy(Qt::StrongFocus);
    ToolWindowMenus::install(this);
    int bar = 0;
    if (auto *menu = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        bar = menu->sizeHint().height();
        menu->setGeometry(0, 0, Width, bar);
    }
    m_pad = new PadControl(this);
    m_pad->setGeometry(PadLeft, bar, PadControl::DesignWidth, Height);
    m_pad->setFocusPolicy(Qt::NoFocus);
    setFixedSize(Width, Height + bar);
    Event_Open();
}

MousePad *MousePad::instance()
{
    if (!g_window)
        g_window = new MousePad();
    return g_window;
}

bool MousePad::exists()
{
    return !g_window.isNull();
}

void MousePad::openFromCommand()
{
    if (Declaration_Module::MousePad_ON && exists()) {
        MousePad *w = instance();
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    Declaration_Module::CenterWithSize(instance());
}

bool MousePad::saveIfCreated()
{
    return exists() ? g_window->File_Save_Pad() : true;
}

void MousePad::discard()
{
    delete g_window.data();
    Declaration_Module::MousePad_ON = false;
}

void MousePad::Event_Open()
{
    // The pad has set itself up (factory presets, the first selected) before the stored
    // record is added to them.
    Declaration_Module::MousePad_ON = true;
    if (File_Load_Pad())
        m_pad->LoadPad(GF_PADSET);
}

bool MousePad::File_Load_Pad()
{
    const QString path = DataStore::path(Preferences_Module::PAD_File_Name());
    const DataStore::Reading file = DataStore::read(path, DataStore::LargestSmallStore);
    // Missing or empty: the pad's presets as they are. Unreadable: told and kept by the reader.
    if (file.outcome == DataStore::Outcome::Missing || file.outcome == DataStore::Outcome::Unreadable
        || (file.outcome == DataStore::Outcome::Read && file.bytes.isEmpty()))
        return false;
    // Cut short or far too large: damaged, kept aside so that the quit's write loses nothing.
    if (file.outcome == DataStore::Outcome::TooLarge || file.bytes.size() < PadPresetClass::RecordSize) {
        DataStore::setAsideDamaged(path, QStringLiteral("the pad starts from its presets"));
        return false;
    }
    GF_PADSET = QByteArray(file.bytes.size(), '\0');
    GF_PADSET.replace(0, PadPresetClass::RecordSize, file.bytes.left(PadPresetClass::RecordSize));
    return true;
}

bool MousePad::File_Save_Pad()
{
    GF_PADSET = m_pad->SavePad();
    // Silent: the quit names a file it could not write, with the reason.
    return DataStore::write(DataStore::path(Preferences_Module::PAD_File_Name()), GF_PADSET);
}

void MousePad::changeEvent(QEvent *event)
{
    // Keys go to the window itself, so that they reach the note player.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setFocus(Qt::ActiveWindowFocusReason);
    QWidget::changeEvent(event);
}

void MousePad::closeEvent(QCloseEvent *event)
{
    // While the application runs a close only hides the window; the pad keeps its state.
    if (Miscellenous::QUITED) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}

void MousePad::keyPressEvent(QKeyEvent *event)
{
    Key_Piano_Module::isShortcut(event->text(), true);
    event->accept();
}

void MousePad::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), kFill);
}
