#pragma once
// The application's model side: the start-up order, the quit question and its stores,
// the resource folder, the data folder "…/Larkspire/" (its stores: DataStore), the knob film
// and the double-click test. Windows are reached only through Services hooks.
#include <QByteArray>
#include <QString>

class App
{
public:
    // The application's short version text, shown on the splash and in the about panel.
    static QString shortVersion() { return QStringLiteral("1.1.5"); }

    // Start sequence, run once before the main window is created. A failure in one step
    // never skips the later steps.
    static void Event_Open();
    // The settings part of the start (velocity, settings files, live edit, knob film).
    static void StartMeUp();
    // Quit confirmation: true cancels the close (see Miscellenous::QuitApp).
    static bool Event_CancelClose();
    // Edit ▸ Voice of the default menu bar: shows the main window (made when needed) and brings
    // it forward. Always handled.
    static bool _VoiceMenu_Action();
    // A failure no handler caught: handled, the application keeps running.
    static bool Event_UnhandledException() { return true; }

    // Folder of the resources: <exe folder>/../Resources (overridable for tests).
    static QString resourceFolder();
    static void setResourceFolder(const QString &folder);

    // The data folder, ending in "Larkspire/"; empty when it cannot be formed. Never creates it.
    static QString path_Preferences();

    // Double click: a second click within 30 ticks (1/60 s) and within 1 pixel of the last.
    static bool is_DoubleClick(qint64 x, qint64 y);
    static bool is_DoubleClick(qint64 x, qint64 y, qint64 ticks); // explicit tick count
    static qint64 ticksNow();                                     // sixtieths of a second

    // Composes Miscellenous::KnobFilmImage from "basicez" (a drawn film when it is damaged).
    static void Load_Knob_PH();

    // Fills the bank memory at start: the all-data store when it is exactly 2,097,152 bytes,
    // else the factory data twice (a store of the wrong size is kept as "….bad", or the next free
    // "….bad-2", first; one cut short gives its whole programs first). An unreadable store is
    // kept (DataStore).
    static void Load_Bank_Memory();
    // The bank list panel's open: loads the bank memory once after each App::Event_Open (a
    // second main window of the same start, or one built without a start, loads nothing).
    static void Load_Bank_Memory_AtOpen();

    static qint64 DB_X;
    static qint64 DB_Y;
    static qint64 m_Ticks;
};
