// The main window's menu bar and its commands.
#include "mainwindow/EditX.h"

#include "editor/P3_FunctionsModule.h"
#include "editor/VoicesCont.h"

#include <QMenu>
#include <QMenuBar>

namespace EditX {

void Window::buildMenus()
{
    installEditorMenus();
}

void Window::installEditorMenus()
{
    QMenuBar *bar = menuBar();
    // The bar keeps its menus as children after clear(): put the old ones away (later, since
    // this may run from one of their own items). Only menus standing in the bar: the bar's own
    // overflow menu is a child too and must stay.
    QList<QMenu *> oldMenus;
    for (QAction *action : bar->actions()) {
        if (QMenu *menu = action->menu(); menu && menu->parent() == bar)
            oldMenus << menu;
    }
    bar->clear();
    for (QMenu *menu : oldMenus)
        menu->deleteLater();
    QMenu *file = bar->addMenu(QStringLiteral("File"));
    addFileCommands(file);
    file->addAction(QStringLiteral("Program Banks"), QKeySequence(Qt::CTRL | Qt::Key_B), this,
                    [] { P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks); });
    file->addSeparator();
    QAction *quit = file->addAction(QStringLiteral("Quit"), QKeySequence::Quit, this, &Window::_FileQuit_Action);
    quit->setMenuRole(QAction::QuitRole);

    addEditMenu(bar->addMenu(QStringLiteral("Edit")));
    addMidiMenu(bar->addMenu(QStringLiteral("MIDI")));
    addVoiceMenu(bar->addMenu(QStringLiteral("Voice")));
    QMenu *seq = bar->addMenu(QStringLiteral("Sequencer"));
    seq->addAction(QStringLiteral("Show Sequencer"), QKeySequence(Qt::Key_F9), this,
                   [] { P3_FunctionsModule::ShowSequencer(); });
    addSequencerCommands(seq);

    QMenu *view = bar->addMenu(QStringLiteral("View"));
    const std::pair<const char *, float> zooms[] = {{"50%", 0.5f}, {"75%", 0.75f}, {"100%", 1.0f}, {"125%", 1.25f}, {"150%", 1.5f}};
    for (const auto &[text, factor] : zooms) {
        const float f = factor;
        view->addAction(QString::fromLatin1(text), this, [this, f] { m_voc->ScaleVoice(f); });
    }
    view->addSeparator();
    view->addAction(QStringLiteral("Zoom In"), QKeySequence(Qt::CTRL | Qt::Key_Equal), this,
                    [this] { m_voc->ZoomIn(VoicesCont::kZoomStep); });
    view->addAction(QStringLiteral("Zoom Out"), QKeySequence(Qt::CTRL | Qt::Key_Minus), this,
                    [this] { m_voc->ZoomOut(VoicesCont::kZoomStep); });
    view->addSeparator();
    view->addAction(QStringLiteral("Full Screen"), this, &Window::_DisplayFullScreen_Action);

    QMenu *options = bar->addMenu(QStringLiteral("Options"));
    options->addAction(QStringLiteral("Program Genetics"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), this,
                       [] { P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGenerator); });
    options->addAction(QStringLiteral("Morpher"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), this,
                       [] { P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher); });
    options->addAction(QStringLiteral("Global Settings"), QKeySequence(Qt::CTRL | Qt::Key_G), this,
                       [] { P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals); });
    // The speech switch is hidden from the menu; its shortcut lives on the window, where a
    // hidden item's shortcut still works.
    m_speechItem = options->addAction(QStringLiteral("Speech Mode"));
    m_speechItem->setObjectName(QStringLiteral("OptionsSpeechEnable"));
    connect(m_speechItem, &QAction::triggered, this, [] { hooks().toggleSpeech(); });
    if (!findChild<QAction *>(QStringLiteral("SpeechShortcut"))) {
        auto *shortcut = new QAction(this);
        shortcut->setObjectName(QStringLiteral("SpeechShortcut"));
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Slash));
        shortcut->setShortcutContext(Qt::ApplicationShortcut);
        connect(shortcut, &QAction::triggered, this, [] { hooks().toggleSpeech(); });
        addAction(shortcut);
    }

    if (m_opened)
        m_speechItem->setVisible(false);
}

void Window::_FileQuit_Action()
{
    close();
}

void Window::_DisplayFullScreen_Action()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    menuBar()->setVisible(!isFullScreen());
}

} // namespace EditX
