// Shared main of the GoogleTest executables: a GUI application on the offscreen platform, so
// model code that draws into images or arms timers runs as it does in the editor.
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
