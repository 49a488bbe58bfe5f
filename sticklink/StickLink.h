/* StickLink: data stick and I/O board over an FTDI USB chip.
 * Plain C interface; every call blocks until its exchange has ended and
 * calls must not overlap (the library keeps one global state). */
#ifndef STICKLINK_H
#define STICKLINK_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(STICKLINK_BUILDING)
#define STICKLINK_API __attribute__((visibility("default")))
#else
#define STICKLINK_API
#endif

/* Device list and selection */
STICKLINK_API int _GetDevices(void);
STICKLINK_API int _GetSerialNumberOfDev(int index, char *out); /* out: at least 64 bytes */
STICKLINK_API int _Init(int index);
STICKLINK_API int _IsBoardActive(int index);
STICKLINK_API void _Close(void);
STICKLINK_API int _FixAdapter(const char *text);
STICKLINK_API const char *_GetDescription(void);

/* Stick */
STICKLINK_API int _getDirFromFlash(char **entries); /* 128 texts of 256 bytes */
STICKLINK_API int _readFileOnFlash(const char *flashName, const char *localFile);
STICKLINK_API int _readFileOnFlashToBuffer(const char *flashName, char *buffer, unsigned capacity);
STICKLINK_API int _readFileOnFlashFast(const char *flashName, const char *localFile);
STICKLINK_API int _readFileOnFlashToBufferFast(const char *flashName, char *buffer, unsigned capacity);
STICKLINK_API int _writeFileToFlash(const char *flashName, const char *localFile);
STICKLINK_API int _writeFileToFlashFast(const char *flashName, const char *localFile);
STICKLINK_API int _delFileOnFlash(const char *flashName);
STICKLINK_API int _formatFfs(void);
STICKLINK_API int _initSwDownLoad(void);
STICKLINK_API int _getSerialNumber(char *out); /* out: at least 29 bytes */
STICKLINK_API int _setLeds(int leds);
STICKLINK_API int _getFreq(unsigned *out);
STICKLINK_API int _openSecure(void);
STICKLINK_API int _closeSecure(void);
STICKLINK_API int _triggerKey(int key);
STICKLINK_API int _getRemoteStatus(void);
STICKLINK_API int _triggerReset(void);
STICKLINK_API int _forceDlBaudrate(int code);

/* Library */
STICKLINK_API const char *_getDllVersion(void);
STICKLINK_API FILE *_startDebug(void); /* appends to "debug.txt" in the current directory */
STICKLINK_API void _stopDebug(void);

/* I/O board */
STICKLINK_API int _SetDigital(int index, int channel, int on);
STICKLINK_API int _SetAllDigital(int index);
STICKLINK_API int _ClearAllDigital(int index);
STICKLINK_API int _SetBlinkDigital(int index, int channel, int mode);
STICKLINK_API int _ClearBlinkDigital(int index, int channel);
STICKLINK_API int _SetSound(int index, int on);

#ifdef __cplusplus
}
#endif

#endif
