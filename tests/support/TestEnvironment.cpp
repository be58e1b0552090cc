// Linked into every test executable: points the process at the build's test home and the shared
// vectors before anything runs, so a test started outside CTest never touches the real home
// folder or preferences.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace {

struct TestEnvironment
{
    TestEnvironment()
    {
        const QByteArray home = RIR5_TEST_HOME;
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/config");
        qputenv("XDG_DATA_HOME", home + "/data");
        qputenv("XDG_RUNTIME_DIR", home + "/runtime");
        const QString runtime = QString::fromLocal8Bit(home + "/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("RIR5_VECTORS_DIR"))
            qputenv("RIR5_VECTORS_DIR", RIR5_TEST_VECTORS);
        if (qEnvironmentVariableIsEmpty("RIR5_TEST_OUTPUT_DIR"))
            qputenv("RIR5_TEST_OUTPUT_DIR", RIR5_TEST_OUTPUT);
    }
};

const TestEnvironment g_environment;

} // namespace
