// The QtTest programs' main: the *_qtest.cpp files of one test folder are linked into one
// program, <folder>_qtests, and each file ends with RIR5_QTEST(<its test class>) where a lone
// program would have QTEST_MAIN. CTest runs every file's class in a process of its own:
// `<folder>_qtests <file name without .cpp> [QtTest options]` (the class name is taken too);
// without a name the program lists its classes.
#pragma once

#include <QtTest>

namespace QtTestMain {

using InitMain = void (*)();
using Exec = int (*)(int argc, char **argv);

// Called by RIR5_QTEST at static initialisation: file is the test file's __FILE__.
bool add(const char *file, const char *className, InitMain initMain, Exec exec);

template <class T>
int exec(int argc, char **argv)
{
    T test;
    return QTest::qExec(&test, argc, argv);
}

// A class's static initMain(), run before the application is made, as QTEST_MAIN does.
template <class T>
void initMain()
{
    if constexpr (requires { T::initMain(); })
        T::initMain();
}

} // namespace QtTestMain

#define RIR5_QTEST(TestObject)                                                                    \
    namespace {                                                                                   \
    const bool rir5QtestAdded_##TestObject = ::QtTestMain::add(                                   \
        __FILE__, #TestObject, &::QtTestMain::initMain<TestObject>, &::QtTestMain::exec<TestObject>); \
    }
