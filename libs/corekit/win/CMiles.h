#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The base of every sound object: the first object of the process starts the
// sound kit and opens the digital output device, the last one closes it.
// Volumes of the derived objects run from 0 to 255 (the kit's 0-127 doubled).

#include <cstdint>

#include "corekit/win/CMilesApi.h"

class CMilesFile;

class CMiles : public CMilesApi {
public:
    // kitFolder: where the kit's optional files are (null: the working
    // folder); useDirectSound 0 selects the wave-out path at once.
    CMiles(const char* kitFolder, int useDirectSound);
    ~CMiles() override;
    CMiles(const CMiles&) = delete;
    CMiles& operator=(const CMiles&) = delete;

    // The kit's text of its last failure while the device is open, else null.
    virtual const char* GetLastError();
    // Loads the file through the sound file cache; 0 without a file object.
    virtual long Load(const char* file);
    virtual long Start(int loop, int wait) = 0;
    virtual long Pause() = 0;
    virtual long Resume() = 0;
    virtual long Stop() = 0;
    virtual long IsPlaying() = 0;
    virtual long SetVolume(long volume) = 0;
    virtual long SetLoopCount(long count) = 0;
    virtual long GetStatus() = 0;
    virtual long GetVolume() = 0;
    virtual long GetLoopCount() = 0;
    virtual long GetPosition() = 0;
    virtual long SetPosition(long ms) = 0;

    // The output format the device search found.
    static unsigned GetChannels();
    static unsigned GetBits();
    static unsigned long GetRate();

    static uint32_t m_ulObjectCounter;
    static TAilDigDriver* m_hDigDriver;
    static int m_bWaveDeviceOK;
    static unsigned m_uChannels;
    static unsigned m_uBits;
    static const uint32_t m_ulRates[4];
    static const uint32_t m_ulRatesCount;
    static uint32_t m_ulRatesIndex;

protected:
    CMilesFile* m_pMilesFile;

private:
    static void OpenDevice(const char* kitFolder, int useDirectSound);
    static void CloseDevice();
};

COREKIT_PUBLIC_END
