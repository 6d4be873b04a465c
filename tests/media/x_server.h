// An X server for the drawing tests: Xvfb on a display number it picks
// itself (so that suites running side by side never share one), ended with
// the fixture or with the test program, and the test's own connection to it
// to make windows and read back what they show.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct _XDisplay;

namespace media_test {

// Colours as 0xRRGGBB.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};
Rgb rgbOf(uint32_t udwColour);
// Whether two colours are within udwTolerance of each other in each channel.
bool near(const Rgb &a, const Rgb &b, int iTolerance);

class XServer {
public:
    ~XServer() { stop(); }
    // false with skipReason() set when Xvfb is not installed. iDisplay: the
    // display number to take (again), -1 for the first free one.
    bool start(int iDisplay = -1);
    void stop();
    // The server killed at once, as a crash ends it: its windows are not
    // destroyed, its clients' connections just break.
    void crash();
    // ":N", what DISPLAY names.
    const std::string &name() const { return m_strName; }
    int number() const { return m_strName.empty() ? -1 : std::atoi(m_strName.c_str() + 1); }
    const std::string &skipReason() const { return m_strSkip; }

    // A window of the test's own connection, mapped at (x, y) with the
    // background colour given.
    unsigned long window(int iX, int iY, int iWidth, int iHeight, uint32_t udwBackground);
    void resize(unsigned long ulWindow, int iWidth, int iHeight);
    void destroy(unsigned long ulWindow);
    // A window ID no window has.
    unsigned long unusedWindow();
    // Whether the window still exists on the server.
    bool exists(unsigned long ulWindow);
    // The test's own X error handler (installed as an application's would
    // be) counts the errors of the test's connection; provokeError() makes
    // one of them.
    static int errorsSeen();
    void provokeError();

    // What a window shows, read back with XGetImage.
    struct Image {
        int iWidth = 0;
        int iHeight = 0;
        std::vector<uint32_t> pixels;  // 0xRRGGBB, row after row
        Rgb at(int iX, int iY) const { return rgbOf(pixels[static_cast<size_t>(iY) * iWidth + iX]); }
        // The mean brightness (0 to 255) of the whole picture.
        double brightness() const;
    };
    Image grab(unsigned long ulWindow);

private:
    bool startOnce(int iDisplay);
    int m_iPid = -1;
    std::string m_strName;
    std::string m_strSkip;
    _XDisplay *m_pDisplay = nullptr;
};

}  // namespace media_test
