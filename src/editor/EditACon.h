#pragma once
// The program edit area: the container of the drawn front panel. It holds the twenty section
// canvases, the emulated display and the two envelope graphs, rescales them with the editor's
// zoom, loads the graphs from the edit program, and takes a dropped single-program file.
#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class EnvClass;
class Section_Class;
class OLEDClass;

class EditACon : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSections = 20;

    explicit EditACon(QWidget *parent = nullptr);

    // Hooks to the neighbours of the area; the defaults call the owners' code.
    struct Hooks
    {
        // The edit program's bytes (Declaration_Module.EVL_EDIT's Data).
        std::function<QByteArray()> editProgram;
        // Speech mode is on.
        std::function<bool()> speechOn;
        // Section number of the parameter changed last (ModuleNew.CurParNo).
        std::function<int()> lastChangedSection;
        // The editor's re-arrangement at a scroll position (Group_Module.ArrangeEdit).
        std::function<void(int position)> arrangeEdit;
        // The scroll position last laid out (Ror_2_Module.DispIndex).
        std::function<int()> displayIndex;
        // Loads a dropped single-program file, or tells why it takes nothing from it
        // (File_Manager.Drop_File with "ProgEdit").
        std::function<void(const QString &path)> dropProgramFile;
        // Sets one parameter through its descriptor (ParV(p).setValue).
        std::function<void(int parameter, int value, bool send)> setParameter;
        // The bottom border picture ("border1.png").
        std::function<QImage()> border;
    };
    static Hooks &hooks();

    // Controls (live; nothing is created here). ParSection answers null outside 1..20.
    Section_Class *ParSection(qint64 index) const;
    OLEDClass *OLED() const { return m_oled; }
    EnvClass *EnvA() const { return m_envA; }
    EnvClass *EnvB() const { return m_envB; }

    void set_EdBounds(int left, int top, int width, int height);
    void ScaleSections(float factor);
    void SetEnvelopes_A();
    void SetEnvelopes_B();
    void LastChanged();
    void Par_SetValue(qint64 parameter, qint64 value, bool send);
    float lastScale() const { return mSC; }
    // The program's name, category and place on the emulated display.
    void setDisplayTexts(const QString &name, const QString &category, const QString &position);

    // Hands one dropped local file to the loader (the drop event's work, reachable without a
    // drag), which reads it only at the size of a program and tells why it takes nothing.
    void dropFile(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void loadEnvelope(EnvClass *env, int firstByte);
    bool sectionInSight(int index) const;

    std::array<Section_Class *, kSections + 1> m_sections{};
    OLEDClass *m_oled = nullptr;
    EnvClass *m_envA = nullptr;
    EnvClass *m_envB = nullptr;
    float mSC = 0.0f;
};
