/*
 * Runs a port's media work: bytes pushed through input, a local file or an HLS playlist are split
 * into packets on one worker thread per open feed, and each audio or video packet passes
 * statistics, callbacks, the recording and, where something wants the result, a decoder. Other
 * threads reach that worker through the port's mutex and condition variable: input queues chunks
 * that readInput takes out, and sourceRequest queues moves that the worker answers. openFeed
 * starts the worker, and closeFeed sets the closing flag that the worker's waits and FFmpeg's
 * interrupt callback look at, then joins or detaches it. The recorder has a mutex of its own,
 * taken while the port's is held, so nothing under the recorder's lock may call into the port.
 */
#include "platform/player/player_port.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/player/av_log_route.h"
#include "platform/player/rezuvaze_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace kv_player {

namespace {

// 64 MiB of unread input for one port. The bound stands beside the block counts, because a block
// count alone puts no limit on memory when the blocks are large.
constexpr size_t kMaxQueuedBytes = 64u << 20;
// A feeder of a recording or a recorded stream waits this long for room.
constexpr auto kFeederWait = std::chrono::seconds(2);
// capture waits this long for a fresh picture. Where nothing was being decoded, the wait has to
// cover the time to the stream's next key frame as well.
constexpr auto kCaptureWait = std::chrono::seconds(5);
// A recording's stop waits this long for the input that came before it.
constexpr auto kRecordDrainWait = std::chrono::seconds(5);
// A request of an HLS or file port waits this long for the port's thread
// (opening a playlist goes over the network; FFmpeg's own time-out is below it).
constexpr auto kRequestWait = std::chrono::seconds(20);
// In microseconds, the unit of FFmpeg's rw_timeout: 10 seconds.
constexpr int64_t kHlsIoTimeoutUs = 10 * 1000000LL;
// Behind the pace by more than this (after a pause, a stall): start the pace anew.
constexpr int64_t kPaceSlackMs = 1000;
// The highest speed number. setSpeed turns 36 into 2 to the power 27, so the numbers from 14 up
// are in effect "as fast as it can be read".
constexpr uint32_t kMaxSpeed = 36;
constexpr uint32_t kAvioBufferSize = 32768;
// The recorder keeps its start time in this base, whatever base each input stream counts in, and
// the relay's frame blocks carry their times in it.
constexpr AVRational kMicroseconds = {1, 1000000};
constexpr AVRational kMilliseconds = {1, 1000};

// Milliseconds of the steady clock, so that setting the system's time does not disturb the pace or
// the rate window. waitFor builds its time point from the same count, hence both must stay on this
// clock.
int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Gets FFmpeg's messages of the worker's thread through the sink that runWorker installs. The sink
// hands over no port, so they are logged under port 0.
void avSink(int32_t dwLevel, const char *pszMessage)
{
    PLAYER_LOG(dwLevel, 0, "FFmpeg: %s", pszMessage);
}

}  // namespace

// Maps FFmpeg's codec id to the number the callbacks and the statistics carry. This does not
// decide what can be decoded: a codec answered as REZUVAZE_CODEC_OTHER still goes to whatever
// decoder FFmpeg has for it.
uint32_t videoCodecNumber(int iCodecId)
{
    switch (iCodecId) {
    case AV_CODEC_ID_H264:
        return REZUVAZE_VIDEO_H264;
    case AV_CODEC_ID_HEVC:
        return REZUVAZE_VIDEO_H265;
    case AV_CODEC_ID_MJPEG:
        return REZUVAZE_VIDEO_MJPEG;
    case AV_CODEC_ID_MPEG4:
        return REZUVAZE_VIDEO_MPEG4;
    default:
        return REZUVAZE_CODEC_OTHER;
    }
}

// The audio counterpart of videoCodecNumber, with the same rule for codecs it has no number for.
uint32_t audioCodecNumber(int iCodecId)
{
    switch (iCodecId) {
    case AV_CODEC_ID_PCM_ALAW:
        return REZUVAZE_AUDIO_G711A;
    case AV_CODEC_ID_PCM_MULAW:
        return REZUVAZE_AUDIO_G711U;
    case AV_CODEC_ID_AAC:
        return REZUVAZE_AUDIO_AAC;
    default:
        return REZUVAZE_CODEC_OTHER;
    }
}

// ---------------------------------------------------------------- recording

bool containerHolds(const AVOutputFormat *pFormat, int iCodecId)
{
    // MPEG-TS answers no codec query: these are the ones it carries.
    if (strcmp(pFormat->name, "mpegts") == 0) {
        // A codec outside this list leaves its stream out of an MPEG-TS recording; G.711 audio,
        // for one, is dropped while the video beside it is kept.
        switch (iCodecId) {
        case AV_CODEC_ID_H264:
        case AV_CODEC_ID_HEVC:
        case AV_CODEC_ID_MPEG4:
        case AV_CODEC_ID_AAC:
            return true;
        default:
            return false;
        }
    }
    // Matroska holds any audio or video codec (as ACM or VFW data) beyond
    // the ones it names; the other containers only what they name.
    const bool bMatroska = strcmp(pFormat->name, "matroska") == 0;
    // avformat_query_codec answers 1 for yes, 0 for no and a negative code when the muxer cannot
    // tell. Just the 1 counts, so "cannot tell" leaves the stream out as well.
    return avformat_query_codec(pFormat, static_cast<AVCodecID>(iCodecId),
                                bMatroska ? FF_COMPLIANCE_UNOFFICIAL : FF_COMPLIANCE_NORMAL) == 1;
}

// Whether a picture is larger than the player decodes. The product is formed in 64 bits: 65535 x
// 65535 is 4294836225, which an int could not hold.
bool beyondPictureBound(int iWidth, int iHeight)
{
    return static_cast<int64_t>(iWidth) * iHeight > kMaxPicturePixels;
}

// Runs avformat_find_stream_info with the picture bound set for the decoders it opens while
// probing, so that a huge picture is refused here as it is in openDecoder.
int findStreamInfo(AVFormatContext *pIn)
{
    // FFmpeg takes an array with one dictionary per stream known at the call. Probing may add
    // streams, so the array keeps its own size and the loops below go over it instead of
    // nb_streams.
    std::vector<AVDictionary *> options(pIn->nb_streams, nullptr);
    for (AVDictionary *&pOpts : options) {
        av_dict_set_int(&pOpts, "max_pixels", kMaxPicturePixels, 0);
    }
    const int iRet = avformat_find_stream_info(pIn, options.empty() ? nullptr : options.data());
    // FFmpeg leaves the options it did not use in the dictionaries, and these stay the caller's to
    // free, after a failure too.
    for (AVDictionary *&pOpts : options) {
        av_dict_free(&pOpts);
    }
    return iRet;
}

// One input stream as the port's thread knows it.
struct InStream {
    // Null until the stream is announced or its first packet is read. The struct owns what its
    // pointers name but has no destructor: copies share them, and the engine has to call close()
    // before it drops or reuses an entry.
    AVCodecParameters *pPar = nullptr;
    AVRational tb = kMicroseconds;
    AVCodecContext *pDecoder = nullptr;
    bool bNeedKey = true;    // the decoder starts at a key frame
    bool bDecoderFailed = false;
    // Sizes a stream nobody decodes; tried once per stream (a codec FFmpeg
    // has no parser for stays without one).
    bool bParserTried = false;
    AVCodecParserContext *pParser = nullptr;
    AVCodecContext *pParserCtx = nullptr;

    // Also forgets that a parser was tried, so that a new stream under the same index gets its own
    // attempt. parsedSize sets the mark again when it calls this after a failure.
    void closeParser()
    {
        if (pParser != nullptr) {
            av_parser_close(pParser);
            pParser = nullptr;
        }
        avcodec_free_context(&pParserCtx);
        bParserTried = false;
    }
    // FFmpeg's free functions null the pointers, so a second call does nothing and the entry can
    // be filled again. The time base, bNeedKey and bDecoderFailed stay as they are; addStream sets
    // those anew.
    void close()
    {
        avcodec_free_context(&pDecoder);
        avcodec_parameters_free(&pPar);
        closeParser();
    }
};

// Tells a write that failed from a muxer that refused. The I/O context's error is looked at first,
// because it sticks after a failed write even when the muxer's own call returned success.
uint32_t muxResult(const AVFormatContext *pOut, int iRet)
{
    if (pOut->pb != nullptr && pOut->pb->error < 0) {
        return REZUVAZE_ERR_OPEN_FILE;
    }
    return iRet < 0 ? REZUVAZE_ERR_ENCODE : REZUVAZE_OK;
}

// Ends an output and frees it, whatever fails on the way, and reports the faults instead of
// stopping at one. bTrailer may be true only after avformat_write_header succeeded, which FFmpeg
// requires of av_write_trailer. A null output gives an empty fault, and pOut is null afterwards,
// so a repeated call is harmless.
OutputFault closeOutput(AVFormatContext *&pOut, bool bTrailer)
{
    OutputFault fault;
    if (pOut == nullptr) {
        return fault;
    }
    // The trailer goes before the flush: it writes the index through the same buffer, and in MP4
    // the file cannot be played without it.
    if (bTrailer) {
        const int iRet = av_write_trailer(pOut);
        if (iRet < 0) {
            fault.note("its index could not be written", iRet);
        }
    }
    if (pOut->pb != nullptr) {
        // What the buffer still holds goes out here: a write that fails may
        // only be known from the context's error until then.
        avio_flush(pOut->pb);
        if (pOut->pb->error < 0) {
            fault.note("it could not be written", pOut->pb->error);
        }
        // A failing close counts as well, because some file systems report a write that did not
        // reach the disk no earlier than here.
        const int iRet = avio_closep(&pOut->pb);
        if (iRet < 0) {
            fault.note("it could not be closed", iRet);
        }
    }
    avformat_free_context(pOut);
    pOut = nullptr;
    return fault;
}

// Copies the packets of one port into files without encoding them again. The worker calls write,
// while start, stop and the getters may come from any thread, so m_mutex guards the state below
// it. Methods ending in Locked expect it held. Failures are gathered in a Told and reported by
// tell after the lock is released, because the exception callback may call back into the port.
class Recorder {
public:
    explicit Recorder(int32_t dwPort) : m_dwPort(dwPort) {}
    // Closes a recording nobody stopped, so that its index is still written.
    ~Recorder() { end(); }

    uint32_t start(const char *pszFile, uint32_t udwFormat)
    {
        if (udwFormat >= sizeof(kFormats) / sizeof(kFormats[0])) {
            return REZUVAZE_ERR_PARAM;
        }
        // The format number is checked first because openLocked uses it as an index into kFormats.
        // A recording under way is left alone: the caller has to stop it before another can start.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pOut != nullptr) {
            return REZUVAZE_ERR_STATE;
        }
        // A new recording: what failed before was the last one's.
        m_udwFailed = REZUVAZE_OK;
        m_udwFormat = udwFormat;
        m_strFirstPath = pszFile;
        // Counts from 1 for the first further file; the first file itself has the plain name. With
        // "rec.mp4" the files are rec.mp4, rec_1.mp4, rec_2.mp4.
        m_udwNextPart = 1;
        return openLocked(pszFile);
    }

    // Bytes after which the recording goes on in a next file, at its next
    // key frame; 0: one file.
    void setSplitSize(uint32_t udwBytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_udwSplitBytes = udwBytes;
    }

    // The recording's own stop: OK when every file it made was written whole
    // and still stands at its path; the code of what failed when one was not
    // (now, or earlier and told then); REZUVAZE_ERR_STATE when no recording
    // was under way.
    uint32_t stop()
    {
        Told told;
        uint32_t udwRet = REZUVAZE_OK;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Three cases: a file is open and is closed now; none is open but an earlier failure
            // waits to be answered; neither, which is a state error. Reading the failure clears
            // it, so a second stop answers REZUVAZE_ERR_STATE.
            if (m_pOut != nullptr) {
                closeLocked(told);
            } else if (m_udwFailed == REZUVAZE_OK) {
                return REZUVAZE_ERR_STATE;
            }
            udwRet = m_udwFailed;
            m_udwFailed = REZUVAZE_OK;
        }
        tell(told);
        return udwRet;
    }

    // Ends the recording with its stream (the port closes, its thread ends):
    // what fails is told, and kept for the recording's own stop.
    void end()
    {
        Told told;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A no-op when nothing is recorded. closeFeed, closeAll and runWorker may thus each
            // call it, and the first one to come closes the file.
            if (m_pOut != nullptr) {
                closeLocked(told);
            }
        }
        tell(told);
    }

    bool active()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pOut != nullptr;
    }

    // Keeps naming the last file after the recording has ended, until another one is opened.
    std::string path()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_strPath;
    }

    // Muxes one packet; the file's header goes out at the first video key
    // frame (the first packet when the stream has no video), so that the
    // file starts where it can be decoded; a file that reached the split
    // size ends before such a packet and the next one starts with it. A
    // recording that fails is closed, logged and reported here, once.
    void write(const std::vector<InStream> &streams, size_t index, const AVPacket *pPkt)
    {
        Told told;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            writeLocked(streams, index, pPkt, told);
        }
        tell(told);
    }

private:
    // Indexed by the format number given to start: 0 is mp4, 1 matroska, 2 mpegts. The order is
    // part of the interface, and start derives its range check from the array's length.
    static constexpr const char *kFormats[] = {"mp4", "matroska", "mpegts"};

    // A failure to log and report once the lock is let go.
    struct Told {
        OutputFault fault;
        uint32_t udwCode = REZUVAZE_OK;
        std::string strPath;
    };

    // Logs and raises the exception for a gathered failure; an empty one is a no-op, so callers
    // need not check. Must run without m_mutex.
    void tell(const Told &told) const
    {
        if (!told.fault) {
            return;
        }
        char szError[AV_ERROR_MAX_STRING_SIZE] = "";
        // An error of 0 marks a failure that FFmpeg gave no code for; the message then ends after
        // the step.
        if (told.fault.iError < 0) {
            av_strerror(told.fault.iError, szError, sizeof(szError));
        }
        PLAYER_LOG(REZUVAZE_LOG_ERROR, m_dwPort, "Recording of port %d stopped, %s: %s%s%s", m_dwPort,
                   told.strPath.c_str(), told.fault.pszStep, szError[0] != '\0' ? ": " : "", szError);
        char szMessage[256];
        snprintf(szMessage, sizeof(szMessage), "recording stopped: %s", told.fault.pszStep);
        raiseException(REZUVAZE_EXCEPTION_RECORD, static_cast<uint32_t>(m_dwPort), told.udwCode, szMessage);
    }

    // The recording ends here with the code; the file keeps what was written.
    void failLocked(uint32_t udwCode, const char *pszStep, int iError, Told &told, const std::string *pPath = nullptr)
    {
        told.fault.note(pszStep, iError);
        told.udwCode = udwCode;
        told.strPath = pPath != nullptr ? *pPath : m_strPath;
        m_udwFailed = udwCode;
        closeOutput(m_pOut, false);
    }

    void writeLocked(const std::vector<InStream> &streams, size_t index, const AVPacket *pPkt, Told &told)
    {
        if (m_pOut == nullptr) {
            return;
        }
        // The header is held back until a packet that may start a part. Everything before it is
        // dropped, so a recording started between two key frames begins at the second one.
        if (!m_bHeader) {
            if (!startsPart(streams, index, pPkt)) {
                return;
            }
            if (!writeHeaderLocked(streams, told)) {
                return;
            }
        } else if (m_udwSplitBytes > 0 && startsPart(streams, index, pPkt) &&
                   avio_tell(m_pOut->pb) >= static_cast<int64_t>(m_udwSplitBytes)) {
            // Full: the next file starts here, from this key frame.
            if (!closeLocked(told)) {
                return;
            }
            // The old part is complete at this point. If the next one cannot be opened the
            // recording ends, but the parts written before stay valid.
            const std::string strNext = partPath(m_udwNextPart++);
            const uint32_t udwRet = openLocked(strNext);
            if (udwRet != REZUVAZE_OK) {
                failLocked(udwRet, "it could not be opened", 0, told, &strNext);
                return;
            }
            if (!writeHeaderLocked(streams, told)) {
                return;
            }
        }
        // The map belongs to the header that was written: a stream announced later, or one the
        // container cannot hold, has no output here and its packets are skipped. A later part maps
        // the streams anew and picks up new ones.
        if (index >= m_map.size() || m_map[index] < 0) {
            return;
        }
        // The recorder changes the packet's times, so it works on a clone. The clone shares the
        // payload, and the decoder still gets the original with its own times.
        AVPacket *pOut = av_packet_clone(pPkt);
        if (pOut == nullptr) {
            failLocked(REZUVAZE_ERR_NO_MEMORY, "out of memory", 0, told);
            return;
        }
        // A muxer orders by decoding time, so that is the leading one and the presentation time
        // stands in for it. A packet with neither cannot be placed in the file and is dropped
        // without ending the recording.
        int64_t llDts = pOut->dts != AV_NOPTS_VALUE ? pOut->dts : pOut->pts;
        if (llDts == AV_NOPTS_VALUE) {
            av_packet_free(&pOut);
            return;
        }
        // The first packet of a part sets time zero for all its streams, in microseconds because
        // their time bases differ. Video starting at 180000 in 1/90000 gives 2000000; for audio in
        // 1/48000 that is a shift of 96000, so an audio packet at 96480 lands at 480, 10 ms into
        // the file.
        if (m_llStartUs == INT64_MIN) {
            m_llStartUs = av_rescale_q(llDts, streams[index].tb, kMicroseconds);
        }
        AVStream *pSt = m_pOut->streams[m_map[index]];
        int64_t llShift = av_rescale_q(m_llStartUs, kMicroseconds, streams[index].tb);
        int64_t llPts = pOut->pts != AV_NOPTS_VALUE ? pOut->pts : llDts;
        // Rescaled to the output stream's base, which may differ from the one asked for:
        // avformat_write_header is free to change it.
        pOut->dts = av_rescale_q(llDts - llShift, streams[index].tb, pSt->time_base);
        pOut->pts = av_rescale_q(llPts - llShift, streams[index].tb, pSt->time_base);
        pOut->duration = av_rescale_q(pOut->duration, streams[index].tb, pSt->time_base);
        // A seek or a device's clock step must not stop the file.
        int64_t &llLast = m_lastDts[m_map[index]];
        // An audio packet may lie a little before the video key frame that set the zero; it is
        // moved to 0.
        if (pOut->dts < 0) {
            pOut->dts = 0;
        }
        // Muxers demand rising decoding times per stream. After 7200, a packet that comes out at
        // 7200 or at 3600 is written at 7201, so a jump backwards squeezes frames together until
        // the times catch up.
        if (llLast != INT64_MIN && pOut->dts <= llLast) {
            pOut->dts = llLast + 1;
        }
        // Raising the decoding time above can push it past the presentation time, which muxers
        // refuse. This check must therefore come after both corrections.
        if (pOut->pts < pOut->dts) {
            pOut->pts = pOut->dts;
        }
        // Streamed frames carry no duration: the gap before a frame stands
        // for its own, so that the file's last frame keeps its time too.
        if (pOut->duration <= 0 && llLast != INT64_MIN) {
            pOut->duration = pOut->dts - llLast;
        }
        llLast = pOut->dts;
        pOut->stream_index = m_map[index];
        // The byte position of the input means nothing in the new file.
        pOut->pos = -1;
        // Interleaving holds packets back until those of the other streams allow them out, so a
        // write error may show at a later packet than the one it belongs to.
        const int iRet = av_interleaved_write_frame(m_pOut, pOut);
        av_packet_free(&pOut);
        if (muxResult(m_pOut, iRet) != REZUVAZE_OK) {
            failLocked(REZUVAZE_ERR_OPEN_FILE, "it could not be written",
                       m_pOut->pb->error < 0 ? m_pOut->pb->error : iRet, told);
        }
    }

    // A file starts at a video key frame (at any packet without video).
    static bool startsPart(const std::vector<InStream> &streams, size_t index, const AVPacket *pPkt)
    {
        // Any announced video stream counts, even one the container will leave out. streams[index]
        // must have its parameters, which the engine ensures before it calls write.
        bool bHasVideo = false;
        for (const InStream &s : streams) {
            bHasVideo = bHasVideo || (s.pPar != nullptr && s.pPar->codec_type == AVMEDIA_TYPE_VIDEO);
        }
        return !bHasVideo ||
               (streams[index].pPar->codec_type == AVMEDIA_TYPE_VIDEO && (pPkt->flags & AV_PKT_FLAG_KEY) != 0);
    }

    // The n-th further file: "name_n.ext" beside the first.
    std::string partPath(uint32_t udwPart) const
    {
        // The dot must belong to the file's name and must not open it. "/a/rec.mp4" gives
        // "/a/rec_1.mp4", "/a.b/rec" gives "/a.b/rec_1" and "/a/.rec" gives "/a/.rec_1". Without a
        // slash npos + 1 wraps to 0, so a leading dot in a bare name is found the same way.
        const size_t slash = m_strFirstPath.find_last_of('/');
        size_t dot = m_strFirstPath.find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
            dot = m_strFirstPath.size();
        }
        return m_strFirstPath.substr(0, dot) + "_" + std::to_string(udwPart) + m_strFirstPath.substr(dot);
    }

    // Opens a file and resets all that belongs to one part: header mark, stream map, last times
    // and time zero. The members change only after both steps succeeded, so on failure m_pOut
    // stays null and the recorder reads as inactive.
    uint32_t openLocked(const std::string &strPath)
    {
        AVFormatContext *pOut = nullptr;
        if (avformat_alloc_output_context2(&pOut, nullptr, kFormats[m_udwFormat], strPath.c_str()) < 0 ||
            pOut == nullptr) {
            return REZUVAZE_ERR_NO_MEMORY;
        }
        if (avio_open(&pOut->pb, strPath.c_str(), AVIO_FLAG_WRITE) < 0) {
            avformat_free_context(pOut);
            return REZUVAZE_ERR_OPEN_FILE;
        }
        // Which file this is, so that its close can tell one removed or
        // replaced meanwhile.
        struct stat st {};
        m_bKnown = ::stat(strPath.c_str(), &st) == 0;
        m_fileDev = st.st_dev;
        m_fileIno = st.st_ino;
        m_pOut = pOut;
        m_strPath = strPath;
        m_bHeader = false;
        m_map.clear();
        m_lastDts.clear();
        m_llStartUs = INT64_MIN;
        return REZUVAZE_OK;
    }

    // false: the recording failed (told).
    bool writeHeaderLocked(const std::vector<InStream> &streams, Told &told)
    {
        // -1 marks a stream without an output. Indexes differ between input and output as soon as
        // one is left out: with data, video, audio the map is -1, 0, 1.
        m_map.assign(streams.size(), -1);
        for (size_t i = 0; i < streams.size(); ++i) {
            const AVCodecParameters *pPar = streams[i].pPar;
            if (pPar == nullptr || (pPar->codec_type != AVMEDIA_TYPE_VIDEO && pPar->codec_type != AVMEDIA_TYPE_AUDIO)) {
                continue;
            }
            // A stream the container cannot hold (G.711 in MP4) is left out.
            if (!containerHolds(m_pOut->oformat, pPar->codec_id)) {
                continue;
            }
            AVStream *pSt = avformat_new_stream(m_pOut, nullptr);
            if (pSt == nullptr || avcodec_parameters_copy(pSt->codecpar, pPar) < 0) {
                failLocked(REZUVAZE_ERR_NO_MEMORY, "out of memory", 0, told);
                return false;
            }
            // The tag comes from the input's container and may be unknown to this one, which would
            // then refuse the header. With 0 the muxer picks its own.
            pSt->codecpar->codec_tag = 0;
            // A wish only; the muxer settles the base when it writes the header.
            pSt->time_base = streams[i].tb;
            m_map[i] = pSt->index;
        }
        // Happens, for one, with a stream that has nothing but G.711 audio and an MP4 file.
        if (m_pOut->nb_streams == 0) {
            failLocked(REZUVAZE_ERR_ENCODE, "its format holds none of the streams", 0, told);
            return false;
        }
        const int iRet = avformat_write_header(m_pOut, nullptr);
        const uint32_t udwRet = muxResult(m_pOut, iRet);
        if (udwRet != REZUVAZE_OK) {
            const bool bWrite = udwRet == REZUVAZE_ERR_OPEN_FILE;
            failLocked(udwRet, bWrite ? "it could not be written" : "its format refuses the streams' header",
                       bWrite ? m_pOut->pb->error : iRet, told);
            return false;
        }
        // Sized after the header by output stream, not input stream, as writeLocked looks it up
        // through the map. INT64_MIN says that nothing was written to the stream yet.
        m_lastDts.assign(m_pOut->nb_streams, INT64_MIN);
        m_bHeader = true;
        return true;
    }

    // Ends the file being written: false (told, and the recording failed)
    // when its last bytes, its index or its close failed, or when it no
    // longer stands at its path.
    bool closeLocked(Told &told)
    {
        // Without a header there is no trailer to write, and the file stays empty. This is what
        // becomes of a recording stopped before its first key frame.
        OutputFault fault = closeOutput(m_pOut, m_bHeader);
        if (!fault && !stillAtPath()) {
            fault.note("it no longer stands at its path", 0);
        }
        if (!fault) {
            return true;
        }
        // The output is gone already, so failLocked merely records the fault and the code here.
        failLocked(REZUVAZE_ERR_OPEN_FILE, fault.pszStep, fault.iError, told);
        return false;
    }

    // Compares device and inode, so a file deleted, or replaced by another of the same name, is
    // noticed although every write succeeded. When the identity could not be read at the open, the
    // file counts as present.
    bool stillAtPath() const
    {
        struct stat st {};
        return !m_bKnown || (::stat(m_strPath.c_str(), &st) == 0 && st.st_dev == m_fileDev && st.st_ino == m_fileIno);
    }

    const int32_t m_dwPort;
    std::mutex m_mutex;
    AVFormatContext *m_pOut = nullptr;
    // An index into kFormats, checked by start.
    uint32_t m_udwFormat = 0;
    uint32_t m_udwSplitBytes = 0;
    std::string m_strFirstPath;
    uint32_t m_udwNextPart = 1;
    std::string m_strPath;  // of the file being written, or last written
    bool m_bKnown = false;  // the file's identity below was read at its open
    dev_t m_fileDev = 0;
    ino_t m_fileIno = 0;
    bool m_bHeader = false;
    // From input stream index to output stream index, -1 for none; filled when a part's header is
    // written.
    std::vector<int> m_map;
    std::vector<int64_t> m_lastDts;
    // Time zero of the current part in microseconds; INT64_MIN until its first packet.
    int64_t m_llStartUs = INT64_MIN;
    // What failed a recording that its stop has not answered yet.
    uint32_t m_udwFailed = REZUVAZE_OK;
};

// ---------------------------------------------------------------- the port's thread

namespace {

// Converts decoded audio to interleaved signed 16-bit samples.
bool toS16(const AVFrame *pFrame, int iChannels, std::vector<int16_t> &out)
{
    const int iSamples = pFrame->nb_samples;
    // Sized before the format is looked at: on false the contents mean nothing and the caller must
    // not use them.
    out.resize(static_cast<size_t>(iSamples) * iChannels);
    const AVSampleFormat fmt = static_cast<AVSampleFormat>(pFrame->format);
    const bool bPlanar = av_sample_fmt_is_planar(fmt) != 0;
    for (int c = 0; c < iChannels; ++c) {
        for (int i = 0; i < iSamples; ++i) {
            // Planar formats keep one plane per channel, packed ones keep all channels in plane 0.
            // Sample 10 of channel 1 in stereo is index 10 of plane 1, or index 21 of plane 0.
            const int iPlane = bPlanar ? c : 0;
            const int iIndex = bPlanar ? i : i * iChannels + c;
            const uint8_t *pData = pFrame->extended_data[iPlane];
            int32_t v = 0;
            switch (av_get_packed_sample_fmt(fmt)) {
            case AV_SAMPLE_FMT_S16:
                v = reinterpret_cast<const int16_t *>(pData)[iIndex];
                break;
            // The upper 16 bits are kept: 0x12345678 becomes 0x1234.
            case AV_SAMPLE_FMT_S32:
                v = reinterpret_cast<const int32_t *>(pData)[iIndex] >> 16;
                break;
            case AV_SAMPLE_FMT_FLT: {
                float f = reinterpret_cast<const float *>(pData)[iIndex];
                // Decoders may overshoot the range of -1 to 1. Unclamped, 1.1 would become 36043
                // and wrap to a negative sample, a loud click.
                f = f > 1.0f ? 1.0f : (f < -1.0f ? -1.0f : f);
                v = static_cast<int32_t>(f * 32767.0f);
                break;
            }
            case AV_SAMPLE_FMT_U8:
                // Unsigned samples have their silence at 128: 128 becomes 0 and 255 becomes 32512.
                v = (static_cast<int32_t>(pData[iIndex]) - 128) << 8;
                break;
            // Double and 64-bit integer samples end here; the caller then skips the frame.
            default:
                return false;
            }
            out[static_cast<size_t>(i) * iChannels + c] = static_cast<int16_t>(v);
        }
    }
    return true;
}

// The worker's side of a port: reads one source until the port closes and passes its packets on.
// An engine lives on the worker's stack and is used by that thread alone, so its members need no
// lock; whatever it shares goes through the port's methods. Its callbacks run on this thread, and
// a slow one holds up the stream.
class Engine {
public:
    explicit Engine(PlayerPort &port) : m_port(port) {}

    // The order matters: the demuxer reads through m_pAvio and must be closed before it.
    ~Engine()
    {
        for (InStream &s : m_streams) {
            s.close();
        }
        av_frame_free(&m_pFrame);
        av_frame_free(&m_pConverted);
        sws_freeContext(m_pSws);
        if (m_pIn != nullptr) {
            avformat_close_input(&m_pIn);
        }
        // A custom I/O context is not freed with the demuxer. Its buffer is taken from the
        // context, not from the pointer first given, because FFmpeg may have replaced it
        // meanwhile.
        if (m_pAvio != nullptr) {
            av_freep(&m_pAvio->buffer);
            avio_context_free(&m_pAvio);
        }
        av_packet_free(&m_pPkt);
    }

    // Picks the reader for the feed. Pushed input announces its kind in its first four bytes: the
    // block magic means relay frame blocks, anything else is a container whose format FFmpeg is to
    // find out.
    void run()
    {
        m_pFrame = av_frame_alloc();
        m_pPkt = av_packet_alloc();
        if (m_pFrame == nullptr || m_pPkt == nullptr) {
            return;
        }
        if (m_port.feed() == PlayerPort::Feed::Hls) {
            runHls();
            return;
        }
        const std::string strFile = m_port.filePath();
        if (!strFile.empty()) {
            runContainer(strFile.c_str());
            return;
        }
        uint8_t abMagic[4];
        if (!readExact(abMagic, sizeof(abMagic))) {
            return;
        }
        if (memcmp(abMagic, kRezuvazeBlockMagic, sizeof(abMagic)) == 0) {
            runBlocks(abMagic);
        } else {
            // The four bytes are used up by now. readPacket hands them to the demuxer first, as a
            // container without its start would not be recognised.
            m_prefix.assign(abMagic, abMagic + sizeof(abMagic));
            runContainer();
        }
    }

private:
    // Gathers exactly udwSize bytes across any number of input chunks. False means that the input
    // ended first, and what was read so far is lost.
    bool readExact(uint8_t *pBuffer, uint32_t udwSize)
    {
        uint32_t udwDone = 0;
        while (udwDone < udwSize) {
            uint32_t n = m_port.readInput(pBuffer + udwDone, udwSize - udwDone);
            if (n == 0) {
                return false;
            }
            udwDone += n;
        }
        return true;
    }

    // Reports the stream as broken and then stays, reading, until the port closes. Leaving at once
    // would let the queue fill up, and the feeder would see "buffer full" instead of a stream that
    // has stopped.
    void fail(const char *pszWhat)
    {
        PLAYER_LOG(REZUVAZE_LOG_ERROR, m_port.m_dwPort, "Stream of port %d stops: %s", m_port.m_dwPort, pszWhat);
        raiseException(REZUVAZE_EXCEPTION_STREAM, m_port.m_dwPort, REZUVAZE_ERR_PARAM, pszWhat);
        // Whatever still comes is read and dropped until the feed closes.
        uint8_t abSink[4096];
        while (m_port.readInput(abSink, sizeof(abSink)) > 0) {
        }
    }

    // Passes the bytes on as they came, before they are parsed, so the application can store or
    // forward the original stream.
    void deliverData(const uint8_t *pData, uint32_t udwLen)
    {
        m_port.invoke(m_port.m_cbData, [&](const CallbackSlot<REZuvaze_DataCallBack> &cb) {
            cb.pfn(m_port.m_dwPort, REZUVAZE_DATA_STREAM, pData, udwLen, cb.pUser, 0);
        });
    }

    // ---- the relay's frame blocks
    void runBlocks(const uint8_t abMagic[4])
    {
        std::vector<uint8_t> block;
        bool bFirst = true;
        for (;;) {
            REZuvaze_BlockHeader header;
            uint8_t *pHeader = reinterpret_cast<uint8_t *>(&header);
            size_t skip = 0;
            // run took the magic of the first block to recognise the format; it is put back here,
            // and only the rest of that header is read.
            if (bFirst) {
                memcpy(pHeader, abMagic, 4);
                skip = 4;
                bFirst = false;
            }
            if (!readExact(pHeader + skip, static_cast<uint32_t>(sizeof(header) - skip))) {
                return;
            }
            // These checks come before the fields are used: the length sizes the buffer below, and
            // the stream number sizes m_streams in addStream, which thus stays at 16 entries or
            // fewer.
            if (memcmp(header.abMagic, kRezuvazeBlockMagic, 4) != 0 || header.udwLength > kRezuvazeMaxBlockPayload ||
                header.byStream >= 16) {
                fail("broken frame block");
                return;
            }
            block.resize(sizeof(header) + header.udwLength);
            memcpy(block.data(), &header, sizeof(header));
            if (!readExact(block.data() + sizeof(header), header.udwLength)) {
                return;
            }
            // The callback gets header and payload as one piece, and before the block is handled,
            // so it also sees blocks of a kind the player skips.
            deliverData(block.data(), static_cast<uint32_t>(block.size()));
            if (!handleBlock(header, block.data() + sizeof(header))) {
                return;
            }
        }
    }

    // True means to go on with the next block, also where this one was dropped; false ends the
    // worker's reading.
    bool handleBlock(const REZuvaze_BlockHeader &header, const uint8_t *pPayload)
    {
        switch (header.byType) {
        case REZUVAZE_BLOCK_STREAM_INFO:
            return addStream(header.byStream, pPayload, header.udwLength);
        case REZUVAZE_BLOCK_DISCONTINUITY:
            // What follows does not continue what came before. Decoders drop their reference
            // frames and wait for a key frame, since decoding on would show a broken picture.
            for (InStream &s : m_streams) {
                if (s.pDecoder != nullptr) {
                    avcodec_flush_buffers(s.pDecoder);
                }
                s.bNeedKey = true;
            }
            return true;
        case REZUVAZE_BLOCK_FRAME: {
            if (header.byStream >= m_streams.size() || m_streams[header.byStream].pPar == nullptr) {
                return true;  // a frame of a stream not announced: nothing can read it
            }
            av_packet_unref(m_pPkt);
            // A packet of its own with counted data: the recorder's clone can share it and the
            // decoder may keep it while the block's buffer is used again. It also has the zeroed
            // padding that FFmpeg's readers need past the end.
            if (av_new_packet(m_pPkt, static_cast<int>(header.udwLength)) < 0) {
                return true;
            }
            memcpy(m_pPkt->data, pPayload, header.udwLength);
            m_pPkt->pts = header.llPts == INT64_MIN ? AV_NOPTS_VALUE : header.llPts;
            m_pPkt->dts = header.llDts == INT64_MIN ? AV_NOPTS_VALUE : header.llDts;
            if (header.byFlags & REZUVAZE_BLOCK_FLAG_KEY) {
                m_pPkt->flags |= AV_PKT_FLAG_KEY;
            }
            m_pPkt->stream_index = header.byStream;
            return process(header.byStream, m_pPkt);
        }
        default:
            return true;  // kinds of a later relay are skipped
        }
    }

    // Sets up the stream a later frame block refers to, or replaces it. A malformed announcement
    // ends the stream with false; running out of memory leaves pPar null, and the frames of that
    // index are skipped.
    bool addStream(size_t index, const uint8_t *pPayload, uint32_t udwLen)
    {
        REZuvaze_StreamInfo info;
        if (udwLen < sizeof(info)) {
            fail("short stream info");
            return false;
        }
        memcpy(&info, pPayload, sizeof(info));
        // The subtraction cannot wrap, as the block was found to hold the fixed part just above.
        // Written as a sum, a huge extra size could wrap past the check.
        if (info.udwExtraSize > udwLen - sizeof(info)) {
            fail("stream info extra data past its block");
            return false;
        }
        if (index >= m_streams.size()) {
            m_streams.resize(index + 1);
        }
        // Taken after the resize, which may move the entries.
        InStream &s = m_streams[index];
        // A new stream under this index: nothing of the old one's decoding
        // or parsing carries over.
        s.close();
        s.bDecoderFailed = false;
        s.pPar = avcodec_parameters_alloc();
        if (s.pPar == nullptr) {
            return true;
        }
        // 1 is video and 0 audio. Any other type is kept as data, and process passes over its
        // packets.
        s.pPar->codec_type = info.udwMediaType == 1   ? AVMEDIA_TYPE_VIDEO
                             : info.udwMediaType == 0 ? AVMEDIA_TYPE_AUDIO
                                                      : AVMEDIA_TYPE_DATA;
        s.pPar->codec_id = static_cast<AVCodecID>(info.udwCodecId);
        s.pPar->sample_rate = static_cast<int>(info.udwSampleRate);
        av_channel_layout_default(&s.pPar->ch_layout, static_cast<int>(info.udwChannels));
        s.pPar->width = static_cast<int>(info.udwWidth);
        s.pPar->height = static_cast<int>(info.udwHeight);
        if (info.udwExtraSize > 0) {
            // Parameter sets or other codec setup. FFmpeg requires zeroed padding after it,
            // because its bit readers load several bytes at once.
            s.pPar->extradata = static_cast<uint8_t *>(av_mallocz(info.udwExtraSize + AV_INPUT_BUFFER_PADDING_SIZE));
            if (s.pPar->extradata != nullptr) {
                memcpy(s.pPar->extradata, pPayload + sizeof(info), info.udwExtraSize);
                s.pPar->extradata_size = static_cast<int>(info.udwExtraSize);
            }
        }
        s.tb = kMicroseconds;
        s.bNeedKey = true;
        // The play time of this feed reads as a clock time: with 1700000000 here, a frame at
        // stream time 5000 ms is noted at 1700000005000. The latest announcement counts for all
        // streams.
        m_llPlayClockMs = static_cast<int64_t>(info.udwClockSeconds) * 1000;
        return true;
    }

    // ---- a container byte stream (FLV from the RTMP layer, or any other)
    static int readPacket(void *pOpaque, uint8_t *pBuffer, int iSize)
    {
        Engine *pSelf = static_cast<Engine *>(pOpaque);
        if (!pSelf->m_prefix.empty()) {
            int n = static_cast<int>(std::min<size_t>(pSelf->m_prefix.size(), static_cast<size_t>(iSize)));
            memcpy(pBuffer, pSelf->m_prefix.data(), static_cast<size_t>(n));
            pSelf->m_prefix.erase(pSelf->m_prefix.begin(), pSelf->m_prefix.begin() + n);
            pSelf->deliverData(pBuffer, static_cast<uint32_t>(n));
            return n;
        }
        uint32_t n = pSelf->m_port.readInput(pBuffer, static_cast<uint32_t>(iSize));
        // FFmpeg wants the end of a stream as AVERROR_EOF; a return of 0 is not a valid answer.
        if (n == 0) {
            return AVERROR_EOF;
        }
        pSelf->deliverData(pBuffer, n);
        return static_cast<int>(n);
    }

    // FFmpeg asks this during blocking network and file work, and 1 makes it give up. Without it
    // closeFeed would sit in its join until a time-out.
    static int interrupted(void *pOpaque)
    {
        return static_cast<Engine *>(pOpaque)->m_port.closing() ? 1 : 0;
    }

    // The port's input, or a local file (read at the pace of its timestamps).
    void runContainer(const char *pszFile = nullptr)
    {
        m_pIn = avformat_alloc_context();
        if (m_pIn == nullptr) {
            return;
        }
        // No file name: the demuxer reads through readPacket. The flag tells FFmpeg that the I/O
        // context is not its own to close.
        if (pszFile == nullptr) {
            uint8_t *pBuffer = static_cast<uint8_t *>(av_malloc(kAvioBufferSize));
            m_pAvio = pBuffer != nullptr ? avio_alloc_context(pBuffer, kAvioBufferSize, 0, this, &Engine::readPacket,
                                                              nullptr, nullptr)
                                         : nullptr;
            if (m_pAvio == nullptr) {
                // Until avio_alloc_context succeeds the buffer belongs to this method; av_free
                // takes a null pointer too.
                av_free(pBuffer);
                avformat_free_context(m_pIn);
                m_pIn = nullptr;
                return;
            }
            m_pIn->pb = m_pAvio;
            m_pIn->flags |= AVFMT_FLAG_CUSTOM_IO;
        }
        m_pIn->interrupt_callback.callback = &Engine::interrupted;
        m_pIn->interrupt_callback.opaque = this;
        // With a null name FFmpeg reads the pushed bytes and probes the format from them.
        if (avformat_open_input(&m_pIn, pszFile, nullptr, nullptr) < 0) {
            // avformat_open_input freed the context on failure.
            if (!m_port.closing()) {
                fail("input of an unknown format");
            }
            return;
        }
        bool bEnded = false;
        while (!m_port.closing()) {
            if (pszFile != nullptr) {
                // A file keeps its port's thread after its end: it may be moved back.
                PlayerPort::SourceRequest *pRequest = m_port.nextRequest(bEnded);
                if (pRequest != nullptr) {
                    // Requests are answered between two packets, on this thread, because the
                    // demuxer may not be used by two threads at once.
                    m_port.finishRequest(pRequest, seekFile(pRequest->udwSeconds, bEnded));
                    continue;
                }
                // At the end nextRequest blocks until a request comes or the port closes. Arriving
                // here without a request therefore means closing, and the loop's condition ends
                // it.
                if (bEnded) {
                    continue;
                }
                if (m_port.paused()) {
                    // Waits in slices of 100 ms, since waitFor wakes for a request or a close but
                    // not for the end of a pause. A paused file can still be moved.
                    m_port.waitFor(nowMs() + 100);
                    continue;
                }
            }
            int iRet = 0;
            if (m_bPacketAhead) {
                m_bPacketAhead = false;  // the first packet after a move, read by it
            } else {
                av_packet_unref(m_pPkt);
                iRet = av_read_frame(m_pIn, m_pPkt);
            }
            if (iRet < 0) {
                if (iRet != AVERROR_EOF && iRet != AVERROR_EXIT && !m_port.closing()) {
                    char szError[128];
                    fail(kv_av::errorText(iRet, szError, sizeof(szError)));
                }
                if (pszFile != nullptr && iRet == AVERROR_EOF) {
                    bEnded = true;
                    continue;
                }
                return;
            }
            const size_t index = static_cast<size_t>(m_pPkt->stream_index);
            // Some containers, FLV among them, add streams while they are read, so the list grows
            // with the demuxer's. The reference below must be taken after this.
            while (m_streams.size() < m_pIn->nb_streams) {
                m_streams.emplace_back();
            }
            InStream &s = m_streams[index];
            // The parameters are copied once, at the stream's first packet. The copy is the
            // engine's: sizeFromParser may complete it without touching the demuxer's own.
            if (s.pPar == nullptr) {
                s.pPar = avcodec_parameters_alloc();
                if (s.pPar == nullptr) {
                    continue;
                }
                avcodec_parameters_copy(s.pPar, m_pIn->streams[index]->codecpar);
                s.tb = m_pIn->streams[index]->time_base;
            }
            // Pushed input is not paced, as the feeder sets its speed. A file would otherwise be
            // read as fast as the disk allows.
            if (pszFile != nullptr && !pacePacket(s, m_pPkt)) {
                return;
            }
            if (s.pPar->extradata_size == 0 && m_pIn->streams[index]->codecpar->extradata_size > 0) {
                // FLV announces its parameter sets after the stream's first tag.
                avcodec_parameters_copy(s.pPar, m_pIn->streams[index]->codecpar);
            }
            if (!process(index, m_pPkt)) {
                return;
            }
        }
    }


    // Moves a local file to the key frame at or before the position (in the
    // play time's seconds); the pace starts anew from there.
    uint32_t seekFile(uint32_t udwSeconds, bool &bEnded)
    {
        const int64_t llTarget = static_cast<int64_t>(udwSeconds) * AV_TIME_BASE;
        // The upper limit equals the target, so the demuxer may land before it but not after. With
        // key frames at 0, 10 and 20 seconds, a move to 14 lands at 10.
        if (avformat_seek_file(m_pIn, -1, INT64_MIN, llTarget, llTarget, 0) < 0) {
            return REZUVAZE_ERR_PARAM;
        }
        restartDecoding();
        // The play time reads where the file landed (the key frame) at once.
        av_packet_unref(m_pPkt);
        // The packet is kept for runContainer's next round, which would otherwise lose the key
        // frame just landed on. When nothing can be read there the file counts as ended, and a
        // further move can still bring it back.
        m_bPacketAhead = av_read_frame(m_pIn, m_pPkt) >= 0;
        bEnded = !m_bPacketAhead;
        int64_t llMs = static_cast<int64_t>(udwSeconds) * 1000;
        const int64_t llTs = m_pPkt->pts != AV_NOPTS_VALUE ? m_pPkt->pts : m_pPkt->dts;
        if (m_bPacketAhead && llTs != AV_NOPTS_VALUE && m_pPkt->stream_index >= 0 &&
            static_cast<unsigned>(m_pPkt->stream_index) < m_pIn->nb_streams) {
            // In the example of a move to 14 that lands at 10, the play time reads 10000 ms at
            // once, even while paused. Without a usable time the position asked for stands in.
            llMs = av_rescale_q(llTs, m_pIn->streams[m_pPkt->stream_index]->time_base, kMilliseconds);
        }
        m_port.notePosition(llMs);
        return REZUVAZE_OK;
    }

    // After a jump: decoders start again at a key frame, the pace anew.
    void restartDecoding()
    {
        for (InStream &s : m_streams) {
            if (s.pDecoder != nullptr) {
                avcodec_flush_buffers(s.pDecoder);
            }
            s.bNeedKey = true;
        }
        // INT64_MIN makes the next pace call set a new anchor. With the old one, a jump ahead by a
        // minute would be waited out for a minute.
        m_llAnchorWallMs = INT64_MIN;
    }

    // ---- an HLS playlist the port reads itself, at the pace of its speed
    void closeHls()
    {
        for (InStream &s : m_streams) {
            s.close();
        }
        m_streams.clear();
        if (m_pIn != nullptr) {
            avformat_close_input(&m_pIn);
        }
    }

    // Replaces whatever playlist is open. After a failure m_pIn is null, and runHls waits for the
    // next request.
    uint32_t openHls(const std::string &strUrl, uint32_t udwSeconds)
    {
        closeHls();
        m_pIn = avformat_alloc_context();
        if (m_pIn == nullptr) {
            return REZUVAZE_ERR_NO_MEMORY;
        }
        m_pIn->interrupt_callback.callback = &Engine::interrupted;
        m_pIn->interrupt_callback.opaque = this;
        AVDictionary *pOpts = nullptr;
        // A playlist names network segments only: no local file, no other protocol.
        av_dict_set(&pOpts, "protocol_whitelist", "http,https,tcp,tls,crypto", 0);
        av_dict_set_int(&pOpts, "rw_timeout", kHlsIoTimeoutUs, 0);
        // The demuxer is named, so an address that yields something else fails instead of being
        // opened in another format.
        int iRet = avformat_open_input(&m_pIn, strUrl.c_str(), av_find_input_format("hls"), &pOpts);
        // Frees the options FFmpeg did not use, on success and failure alike.
        av_dict_free(&pOpts);
        if (iRet < 0) {
            char szError[128];
            PLAYER_LOG(REZUVAZE_LOG_ERROR, m_port.m_dwPort, "Playlist of port %d cannot be opened: %s",
                       m_port.m_dwPort, kv_av::errorText(iRet, szError, sizeof(szError)));
            return REZUVAZE_ERR_OPEN_FILE;  // avformat_open_input freed the context
        }
        if (findStreamInfo(m_pIn) < 0) {
            closeHls();
            return REZUVAZE_ERR_OPEN_FILE;
        }
        // Packet times of a playlist need not begin at 0. runHls subtracts this start, and seekHls
        // adds it again.
        m_llStartUs = m_pIn->start_time != AV_NOPTS_VALUE ? m_pIn->start_time : 0;
        // The clock time the playlist begins at, as the caller gave it; 0 for none. process adds
        // it to the reported times in milliseconds.
        m_llBaseSeconds = udwSeconds;
        m_llClockOffsetMs = static_cast<int64_t>(udwSeconds) * 1000;
        m_bHlsEnded = false;
        m_llAnchorWallMs = INT64_MIN;
        return REZUVAZE_OK;
    }

    // Accepts a position either as seconds from the playlist's start or as a clock time. With a
    // clock start of 1700000000, both 1700000030 and 30 move to half a minute in.
    uint32_t seekHls(uint32_t udwSeconds)
    {
        if (m_pIn == nullptr) {
            return REZUVAZE_ERR_STATE;
        }
        // Times at or after the playlist's clock start count from it.
        int64_t llPos = udwSeconds;
        if (m_llBaseSeconds != 0 && llPos >= m_llBaseSeconds) {
            llPos -= m_llBaseSeconds;
        }
        // The flag asks for the key frame at or before the position, so that decoding can start
        // there.
        if (av_seek_frame(m_pIn, -1, m_llStartUs + llPos * AV_TIME_BASE, AVSEEK_FLAG_BACKWARD) < 0) {
            return REZUVAZE_ERR_PARAM;
        }
        restartDecoding();
        m_bHlsEnded = false;
        return REZUVAZE_OK;
    }

    // Waits until the packet's time comes at the port's speed; false when
    // something needs the thread first.
    bool pace(int64_t llMediaMs)
    {
        // The sign of the rate tells the direction; waiting needs its size.
        const double dRate = std::fabs(m_port.rate());
        const int64_t llNow = nowMs();
        if (m_llAnchorWallMs != INT64_MIN && dRate == m_dAnchorRate) {
            // From an anchor at wall time 5000 and media time 20000, at double speed, a packet of
            // 21000 is due at 5000 + 1000 / 2 = 5500. Reckoning from an anchor instead of the last
            // packet keeps small delays from adding up.
            const int64_t llTarget =
                m_llAnchorWallMs + static_cast<int64_t>(static_cast<double>(llMediaMs - m_llAnchorMediaMs) / dRate);
            // Up to a second late, packets go out at once until the pace has caught up. Later than
            // that, or with a time before the anchor, the packet becomes the new anchor and goes
            // out now, which avoids a burst after a stall and a wrong wait after a step back.
            if (llNow - llTarget <= kPaceSlackMs && llMediaMs >= m_llAnchorMediaMs) {
                return llTarget <= llNow || m_port.waitFor(llTarget);
            }
        }
        // Also reached when the speed changed: the new rate counts from this packet and not from
        // the old anchor, which would make the target jump.
        m_llAnchorWallMs = llNow;
        m_llAnchorMediaMs = llMediaMs;
        m_dAnchorRate = dRate;
        return true;
    }

    void runHls()
    {
        while (!m_port.closing()) {
            // Blocks while there is nothing to read; otherwise it just looks whether a request
            // came.
            PlayerPort::SourceRequest *pRequest = m_port.nextRequest(m_pIn == nullptr || m_bHlsEnded);
            if (pRequest != nullptr) {
                uint32_t udwRet =
                    pRequest->bUrl ? openHls(pRequest->strUrl, pRequest->udwSeconds) : seekHls(pRequest->udwSeconds);
                m_port.finishRequest(pRequest, udwRet);
                continue;
            }
            if (m_pIn == nullptr || m_bHlsEnded) {
                continue;
            }
            if (m_port.paused()) {
                m_port.waitFor(nowMs() + 100);
                continue;
            }
            av_packet_unref(m_pPkt);
            int iRet = av_read_frame(m_pIn, m_pPkt);
            if (iRet < 0) {
                // The end of a playlist is no error here: it is logged, and the worker stays for a
                // new position or address. An abort by the closing port is not logged.
                if (iRet != AVERROR_EXIT && !m_port.closing()) {
                    char szError[128];
                    PLAYER_LOG(REZUVAZE_LOG_INFO, m_port.m_dwPort, "Playlist of port %d ends: %s", m_port.m_dwPort,
                               kv_av::errorText(iRet, szError, sizeof(szError)));
                }
                m_bHlsEnded = true;  // waits for a new position or playlist
                continue;
            }
            const size_t index = static_cast<size_t>(m_pPkt->stream_index);
            while (m_streams.size() < m_pIn->nb_streams) {
                m_streams.emplace_back();
            }
            InStream &s = m_streams[index];
            if (s.pPar == nullptr) {
                s.pPar = avcodec_parameters_alloc();
                if (s.pPar == nullptr) {
                    continue;
                }
                avcodec_parameters_copy(s.pPar, m_pIn->streams[index]->codecpar);
                s.tb = m_pIn->streams[index]->time_base;
            }
            // Positions count from the playlist's start.
            const int64_t llShift = av_rescale_q(m_llStartUs, AVRational{1, AV_TIME_BASE}, s.tb);
            if (m_pPkt->pts != AV_NOPTS_VALUE) {
                m_pPkt->pts -= llShift;
            }
            if (m_pPkt->dts != AV_NOPTS_VALUE) {
                m_pPkt->dts -= llShift;
            }
            if (!pacePacket(s, m_pPkt)) {
                return;
            }
            if (!process(index, m_pPkt)) {
                return;
            }
        }
    }

    // Paces a packet of a source the port reads itself; false when the port closes.
    bool pacePacket(const InStream &s, const AVPacket *pPkt)
    {
        // The decoding time rises from packet to packet, while presentation times of reordered
        // frames step back, and each step back would set a new anchor in pace.
        const int64_t llTs = pPkt->dts != AV_NOPTS_VALUE ? pPkt->dts : pPkt->pts;
        // A wait cut short by a request still answers true: process then finds the request and
        // drops the packet. A packet without any time is passed on unpaced.
        return llTs == AV_NOPTS_VALUE || pace(av_rescale_q(llTs, s.tb, kMilliseconds)) || !m_port.closing();
    }

    // ---- one packet: statistics, parse callbacks, recording, decoding
    bool process(size_t index, AVPacket *pPkt)
    {
        // Pushed input is held here during a pause, one packet in hand, while the queue fills
        // behind it. A request ends the wait as well, so that a paused source can be moved.
        if (!m_port.waitWhilePaused()) {
            return false;
        }
        if (m_port.requestWaiting()) {
            return true;  // a move of the source comes first: this packet is behind it
        }
        InStream &s = m_streams[index];
        const bool bVideo = s.pPar->codec_type == AVMEDIA_TYPE_VIDEO;
        const bool bAudio = s.pPar->codec_type == AVMEDIA_TYPE_AUDIO;
        if (!bVideo && !bAudio) {
            return true;
        }
        const int64_t llTs = pPkt->pts != AV_NOPTS_VALUE ? pPkt->pts : pPkt->dts;
        // The stream time in ms, plus the playlist's clock start for HLS. The relay's clock is
        // added for the play time alone, not for the callbacks' time stamps.
        const int64_t llMs =
            (llTs == AV_NOPTS_VALUE ? 0 : av_rescale_q(llTs, s.tb, kMilliseconds)) + m_llClockOffsetMs;
        const bool bKey = (pPkt->flags & AV_PKT_FLAG_KEY) != 0;
        if (bVideo) {
            const uint32_t udwCodec = videoCodecNumber(s.pPar->codec_id);
            m_port.noteFrame(true, static_cast<uint32_t>(pPkt->size), llMs + m_llPlayClockMs, udwCodec);
            ++m_udwFrameNum;
            // Sources may not tell the size. Reading it from the frames serves the statistics, and
            // also the recorder, which copies these parameters into its header further down.
            if (s.pPar->width == 0) {
                sizeFromParser(s, pPkt);
            }
            // Read after the frame was noted and measured, so the callback sees a size found in
            // this very packet.
            PlayerPort::Stats st = m_port.stats();
            REZuvaze_ParseVideoInfo info = {pPkt->data,     static_cast<uint32_t>(pPkt->size),
                                            bKey ? 1u : 0u, udwCodec,
                                            st.udwWidth,    st.udwHeight,
                                            st.udwFrameRate, static_cast<uint32_t>(llMs),
                                            m_udwFrameNum,  0};
            m_port.invoke(m_port.m_cbParseVideo, [&](const CallbackSlot<REZuvaze_ParseVideoCallBack> &cb) {
                cb.pfn(m_port.m_dwPort, &info, cb.pUser, 0);
            });
        } else {
            const uint32_t udwCodec = audioCodecNumber(s.pPar->codec_id);
            m_port.noteFrame(false, static_cast<uint32_t>(pPkt->size), llMs + m_llPlayClockMs, udwCodec);
            REZuvaze_ParseAudioInfo info = {pPkt->data,
                                            static_cast<uint32_t>(pPkt->size),
                                            udwCodec,
                                            static_cast<uint32_t>(s.pPar->sample_rate),
                                            static_cast<uint32_t>(s.pPar->ch_layout.nb_channels),
                                            static_cast<uint32_t>(llMs),
                                            0,
                                            0};
            m_port.invoke(m_port.m_cbParseAudio, [&](const CallbackSlot<REZuvaze_ParseAudioCallBack> &cb) {
                cb.pfn(m_port.m_dwPort, &info, cb.pUser, 0);
            });
            // What a voice service receives from the device is voice.
            if (m_port.m_audio.voiceOpen()) {
                REZuvaze_ParseVoiceInfo voice = {pPkt->data, static_cast<uint32_t>(pPkt->size), udwCodec};
                m_port.invoke(m_port.m_cbParseVoice, [&](const CallbackSlot<REZuvaze_ParseVoiceCallBack> &cb) {
                    cb.pfn(m_port.m_dwPort, &voice, cb.pUser, 0);
                });
            }
        }
        // Before decoding and independent of it: a recording goes on when nothing is shown and
        // when the codec has no decoder.
        m_port.recorder().write(m_streams, index, pPkt);
        if (bVideo) {
            if (m_port.wantsVideoDecode()) {
                decodeVideo(s, pPkt, bKey);
            } else {
                // Frames skipped now are missing as references later, so decoding has to resume at
                // a key frame when it is wanted again.
                s.bNeedKey = true;
            }
        } else if (m_port.wantsAudioDecode()) {
            decodeAudio(s, pPkt);
        }
        return true;
    }

    // Opens the stream's decoder on first use. A failure is remembered, so that it is logged once
    // and not tried again for every packet; a new announcement of the stream clears it.
    bool openDecoder(InStream &s)
    {
        if (s.pDecoder != nullptr) {
            return true;
        }
        if (s.bDecoderFailed) {
            return false;
        }
        const AVCodec *pCodec = avcodec_find_decoder(s.pPar->codec_id);
        s.pDecoder = pCodec != nullptr ? avcodec_alloc_context3(pCodec) : nullptr;
        if (s.pDecoder != nullptr) {
            s.pDecoder->max_pixels = kMaxPicturePixels;
        }
        if (s.pDecoder == nullptr || avcodec_parameters_to_context(s.pDecoder, s.pPar) < 0 ||
            (s.pDecoder->thread_count = 1, avcodec_open2(s.pDecoder, pCodec, nullptr) < 0)) {
            avcodec_free_context(&s.pDecoder);
            s.bDecoderFailed = true;
            PLAYER_LOG(REZUVAZE_LOG_ERROR, m_port.m_dwPort, "No decoder for codec %s on port %d",
                       avcodec_get_name(s.pPar->codec_id), m_port.m_dwPort);
            return false;
        }
        s.pDecoder->pkt_timebase = s.tb;
        return true;
    }

    // Stores a size found in the stream's own parameters. process calls this while the width is 0,
    // so the parser runs until it has found one and then rests.
    void sizeFromParser(InStream &s, AVPacket *pPkt)
    {
        int iWidth = 0;
        int iHeight = 0;
        if (parsedSize(s, pPkt, iWidth, iHeight)) {
            s.pPar->width = iWidth;
            s.pPar->height = iHeight;
            m_port.notePicture(static_cast<uint32_t>(iWidth), static_cast<uint32_t>(iHeight));
        }
    }

    // The picture size the stream's parser reads up to this packet; false
    // when it tells none.
    bool parsedSize(InStream &s, AVPacket *pPkt, int &iWidth, int &iHeight)
    {
        if (!s.bParserTried) {
            s.bParserTried = true;
            s.pParser = av_parser_init(s.pPar->codec_id);
            // The parser needs a codec context to work on, but no opened decoder; the extra data
            // copied into it may already hold the size.
            const AVCodec *pCodec = s.pParser != nullptr ? avcodec_find_decoder(s.pPar->codec_id) : nullptr;
            s.pParserCtx = pCodec != nullptr ? avcodec_alloc_context3(pCodec) : nullptr;
            if (s.pParserCtx == nullptr || avcodec_parameters_to_context(s.pParserCtx, s.pPar) < 0) {
                // closeParser clears the mark, so it is set again: one attempt per stream is
                // enough.
                s.closeParser();
                s.bParserTried = true;
                return false;
            }
            s.pParser->flags |= PARSER_FLAG_COMPLETE_FRAMES;  // a packet is one whole frame
        }
        if (s.pParserCtx == nullptr) {
            return false;
        }
        uint8_t *pOut = nullptr;
        int iOutSize = 0;
        // The output pointers are ignored, as the packet is a whole frame already; the call is
        // made for what the parser learns on the way. No decoder runs, so this costs little per
        // packet.
        av_parser_parse2(s.pParser, s.pParserCtx, &pOut, &iOutSize, pPkt->data, pPkt->size, AV_NOPTS_VALUE,
                         AV_NOPTS_VALUE, 0);
        iWidth = s.pParser->width;
        iHeight = s.pParser->height;
        return iWidth > 0 && iHeight > 0;
    }

    // After a frame the decoder refused: pictures beyond the bound end the
    // stream's decoding, as a codec without a decoder does; any other
    // damage leaves the next frames to decode.
    void refuseOversized(InStream &s, AVPacket *pPkt)
    {
        // Coded size can exceed the shown size through cropping, and it is what the decoder has to
        // allocate; the larger of the two is compared with the bound.
        int iWidth = std::max(s.pDecoder->width, s.pDecoder->coded_width);
        int iHeight = std::max(s.pDecoder->height, s.pDecoder->coded_height);
        // A decoder may have dropped a size it refused: the stream tells it then.
        if (!beyondPictureBound(iWidth, iHeight) &&
            !(parsedSize(s, pPkt, iWidth, iHeight) && beyondPictureBound(iWidth, iHeight))) {
            return;
        }
        // The caller must not use s.pDecoder after this. Both callers in decodeVideo are done with
        // it by then.
        avcodec_free_context(&s.pDecoder);
        s.bDecoderFailed = true;
        PLAYER_LOG(REZUVAZE_LOG_ERROR, m_port.m_dwPort,
                   "No decoding of codec %s on port %d: pictures of %dx%d are beyond what any level allows",
                   avcodec_get_name(s.pPar->codec_id), m_port.m_dwPort, iWidth, iHeight);
    }

    // The picture as planar 4:2:0, converted when the decoder gave another layout.
    const AVFrame *asYuv420(const AVFrame *pFrame)
    {
        if (pFrame->format == AV_PIX_FMT_YUV420P || pFrame->format == AV_PIX_FMT_YUVJ420P) {
            return pFrame;
        }
        // The target is kept from picture to picture and made anew when the size changes.
        if (m_pConverted == nullptr || m_pConverted->width != pFrame->width ||
            m_pConverted->height != pFrame->height) {
            av_frame_free(&m_pConverted);
            m_pConverted = av_frame_alloc();
            if (m_pConverted == nullptr) {
                return nullptr;
            }
            m_pConverted->format = AV_PIX_FMT_YUV420P;
            m_pConverted->width = pFrame->width;
            m_pConverted->height = pFrame->height;
            if (av_frame_get_buffer(m_pConverted, 0) < 0) {
                av_frame_free(&m_pConverted);
                return nullptr;
            }
        }
        // Reuses the scaler while size and format stay the same and replaces it otherwise.
        m_pSws = sws_getCachedContext(m_pSws, pFrame->width, pFrame->height, static_cast<AVPixelFormat>(pFrame->format),
                                      pFrame->width, pFrame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                      nullptr, nullptr);
        // A picture kept for a capture shares this buffer. When someone still holds it,
        // av_frame_make_writable gives this frame a new one, so the kept picture is not painted
        // over.
        if (m_pSws == nullptr || av_frame_make_writable(m_pConverted) < 0) {
            return nullptr;
        }
        sws_scale(m_pSws, pFrame->data, pFrame->linesize, 0, pFrame->height, m_pConverted->data,
                  m_pConverted->linesize);
        m_pConverted->pts = pFrame->pts;
        m_pConverted->key_frame = pFrame->key_frame;
        return m_pConverted;
    }

    // Decodes one packet and hands on all pictures it completes, which may be none or several.
    // Pictures come out in display order, so they need not belong to this packet.
    void decodeVideo(InStream &s, AVPacket *pPkt, bool bKey)
    {
        if (s.bNeedKey && !bKey) {
            return;
        }
        if (!openDecoder(s)) {
            return;
        }
        // Drops what the decoder kept from before the gap, so that the key frame starts from a
        // clean state.
        if (s.bNeedKey) {
            avcodec_flush_buffers(s.pDecoder);
            s.bNeedKey = false;
        }
        if (avcodec_send_packet(s.pDecoder, pPkt) < 0) {
            refuseOversized(s, pPkt);
            return;
        }
        int iRet;
        // AVERROR(EAGAIN) is the normal end of the loop: the decoder wants the next packet. Any
        // other code is a decoding error and is checked for an oversized picture.
        while ((iRet = avcodec_receive_frame(s.pDecoder, m_pFrame)) == 0) {
            const AVFrame *pPicture = asYuv420(m_pFrame);
            if (pPicture != nullptr) {
                deliverPicture(s, pPicture);
            }
            av_frame_unref(m_pFrame);
        }
        if (iRet != AVERROR(EAGAIN)) {
            refuseOversized(s, pPkt);
        }
    }

    void deliverPicture(InStream &s, const AVFrame *pPicture)
    {
        // A capture is served before the callbacks, so a slow application does not delay it.
        m_port.notePicture(static_cast<uint32_t>(pPicture->width), static_cast<uint32_t>(pPicture->height));
        m_port.pictureDecoded(pPicture);
        int64_t llTs = pPicture->pts != AV_NOPTS_VALUE ? pPicture->pts : pPicture->best_effort_timestamp;
        uint64_t ullMs = llTs == AV_NOPTS_VALUE ? 0 : static_cast<uint64_t>(av_rescale_q(llTs, s.tb, kMilliseconds));
        PlayerPort::Stats st = m_port.stats();
        REZuvaze_DecodeVideoInfo info = {};
        info.pY = pPicture->data[0];
        info.pU = pPicture->data[1];
        info.pV = pPicture->data[2];
        info.udwStrideY = static_cast<uint32_t>(pPicture->linesize[0]);
        info.udwStrideU = static_cast<uint32_t>(pPicture->linesize[1]);
        info.udwStrideV = static_cast<uint32_t>(pPicture->linesize[2]);
        info.udwWidth = static_cast<uint32_t>(pPicture->width);
        info.udwHeight = static_cast<uint32_t>(pPicture->height);
        info.udwPixelFormat = 0;
        info.udwTimeStamp = static_cast<uint32_t>(ullMs);
        info.udwEncodeType = videoCodecNumber(s.pPar->codec_id);
        info.udwFrameNum = ++m_udwPictureNum;
        info.udwFrameRate = st.udwFrameRate;
        // The time is split into two 32-bit halves: 4294967301 ms is sent as 5 with a high part of
        // 1.
        info.udwTimeStampHigh = static_cast<uint32_t>(ullMs >> 32);
        info.udwKeyFrame = pPicture->key_frame ? 1 : 0;
        m_port.invoke(m_port.m_cbDecodeVideo, [&](const CallbackSlot<REZuvaze_DecodeVideoCallBack> &cb) {
            cb.pfn(m_port.m_dwPort, &info, cb.pUser, 0);
        });
        // The draw callback follows once the picture was handed to the view, and carries the lower
        // half of its time.
        if (m_port.drawing()) {
            m_port.view().show(pPicture, static_cast<int64_t>(ullMs), m_port.rate());
            m_port.invoke(m_port.m_cbDraw, [&](const CallbackSlot<REZuvaze_DrawCallBack> &cb) {
                cb.pfn(m_port.m_dwPort, static_cast<uint32_t>(ullMs), cb.pUser, 0);
            });
        }
    }

    // Audio needs no key frame, so any packet may be the first. Frames in a sample format that
    // toS16 does not take are left out, and decoding goes on.
    void decodeAudio(InStream &s, AVPacket *pPkt)
    {
        if (!openDecoder(s) || avcodec_send_packet(s.pDecoder, pPkt) < 0) {
            return;
        }
        while (avcodec_receive_frame(s.pDecoder, m_pFrame) == 0) {
            int iChannels = m_pFrame->ch_layout.nb_channels > 0 ? m_pFrame->ch_layout.nb_channels : 1;
            if (toS16(m_pFrame, iChannels, m_samples)) {
                REZuvaze_DecodeAudioInfo info = {reinterpret_cast<const uint8_t *>(m_samples.data()),
                                                 static_cast<uint32_t>(m_samples.size() * sizeof(int16_t)),
                                                 static_cast<uint32_t>(m_pFrame->sample_rate)};
                m_port.invoke(m_port.m_cbDecodeAudio, [&](const CallbackSlot<REZuvaze_DecodeAudioCallBack> &cb) {
                    cb.pfn(m_port.m_dwPort, &info, cb.pUser, 0);
                });
                // play counts samples per channel: 2048 values in stereo are 1024. The callback
                // before it got the size in bytes, 4096.
                m_port.m_audio.play(m_samples.data(), static_cast<uint32_t>(m_samples.size() / static_cast<size_t>(iChannels)),
                                    static_cast<uint32_t>(m_pFrame->sample_rate), static_cast<uint32_t>(iChannels));
            }
            av_frame_unref(m_pFrame);
        }
    }

    PlayerPort &m_port;
    std::vector<InStream> m_streams;
    // Bytes run read to recognise the format and readPacket still has to hand out; empty from then
    // on.
    std::vector<uint8_t> m_prefix;
    AVFormatContext *m_pIn = nullptr;
    AVIOContext *m_pAvio = nullptr;
    AVPacket *m_pPkt = nullptr;
    AVFrame *m_pFrame = nullptr;
    AVFrame *m_pConverted = nullptr;
    SwsContext *m_pSws = nullptr;
    std::vector<int16_t> m_samples;
    // Counts video packets for the parse callback. m_udwPictureNum counts decoded pictures for the
    // decode callback, so the two drift apart as soon as frames are skipped.
    uint32_t m_udwFrameNum = 0;
    uint32_t m_udwPictureNum = 0;
    bool m_bPacketAhead = false;  // m_pPkt holds the next packet of the file
    // The relay's clock time of the stream's time 0: the play time is a clock time.
    int64_t m_llPlayClockMs = 0;
    // HLS: the playlist's first time, its clock start, the pace's anchor
    int64_t m_llStartUs = 0;
    int64_t m_llBaseSeconds = 0;
    int64_t m_llClockOffsetMs = 0;
    bool m_bHlsEnded = false;
    // The pair of wall and media time that pace reckons from; INT64_MIN for none.
    int64_t m_llAnchorWallMs = INT64_MIN;
    int64_t m_llAnchorMediaMs = 0;
    double m_dAnchorRate = 1.0;
};

// Encodes one picture as a JPEG file.
uint32_t writeJpeg(const AVFrame *pFrame, const char *pszFile)
{
    const AVCodec *pCodec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext *pCtx = pCodec != nullptr ? avcodec_alloc_context3(pCodec) : nullptr;
    AVFrame *pFull = av_frame_alloc();
    AVPacket *pPkt = av_packet_alloc();
    SwsContext *pSws = nullptr;
    uint32_t udwRet = REZUVAZE_ERR_ENCODE;
    // Runs once. Each break leads to the one clean-up below, whose free functions accept what was
    // not created yet.
    do {
        if (pCtx == nullptr || pFull == nullptr || pPkt == nullptr) {
            udwRet = REZUVAZE_ERR_NO_MEMORY;
            break;
        }
        pCtx->width = pFrame->width;
        pCtx->height = pFrame->height;
        pCtx->pix_fmt = AV_PIX_FMT_YUV420P;
        pCtx->color_range = AVCOL_RANGE_JPEG;
        pCtx->time_base = AVRational{1, 25};
        pCtx->flags |= AV_CODEC_FLAG_QSCALE;
        // Fixed quality instead of a bit rate: quantiser 3 in FFmpeg's lambda units, where a lower
        // number means a finer picture.
        pCtx->global_quality = FF_QP2LAMBDA * 3;
        if (avcodec_open2(pCtx, pCodec, nullptr) < 0) {
            break;
        }
        pFull->format = AV_PIX_FMT_YUV420P;
        pFull->width = pFrame->width;
        pFull->height = pFrame->height;
        pFull->color_range = AVCOL_RANGE_JPEG;
        if (av_frame_get_buffer(pFull, 0) < 0) {
            break;
        }
        // The decoder's limited-range picture scaled to full range.
        pSws = sws_getContext(pFrame->width, pFrame->height, AV_PIX_FMT_YUV420P, pFrame->width, pFrame->height,
                              AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (pSws == nullptr) {
            break;
        }
        const int *pTable = sws_getCoefficients(SWS_CS_DEFAULT);
        // A picture that is full range already must not be stretched again, or its dark and bright
        // parts would clip.
        int iSrcRange = (pFrame->color_range == AVCOL_RANGE_JPEG || pFrame->format == AV_PIX_FMT_YUVJ420P) ? 1 : 0;
        // Source and target use the same colour coefficients and differ in range only. 0 and 1 <<
        // 16 are the neutral values for brightness, contrast and saturation.
        sws_setColorspaceDetails(pSws, pTable, iSrcRange, pTable, 1, 0, 1 << 16, 1 << 16);
        sws_scale(pSws, pFrame->data, pFrame->linesize, 0, pFrame->height, pFull->data, pFull->linesize);
        pFull->quality = pCtx->global_quality;
        pFull->pts = 0;
        // MJPEG codes each picture by itself, so a single frame yields its packet without a flush.
        if (avcodec_send_frame(pCtx, pFull) < 0 || avcodec_receive_packet(pCtx, pPkt) < 0) {
            break;
        }
        // The file is opened after the encoding succeeded, so a failing encoder leaves an older
        // file of that name untouched.
        FILE *pFile = fopen(pszFile, "wb");
        if (pFile == nullptr) {
            udwRet = REZUVAZE_ERR_OPEN_FILE;
            break;
        }
        size_t written = fwrite(pPkt->data, 1, static_cast<size_t>(pPkt->size), pFile);
        // fclose writes out what fwrite left in the buffer, so a full disk may show here first and
        // is answered as a file error.
        bool bClosed = fclose(pFile) == 0;
        udwRet = (written == static_cast<size_t>(pPkt->size) && bClosed) ? REZUVAZE_OK : REZUVAZE_ERR_OPEN_FILE;
    } while (false);
    sws_freeContext(pSws);
    av_packet_free(&pPkt);
    av_frame_free(&pFull);
    avcodec_free_context(&pCtx);
    return udwRet;
}

}  // namespace

// ---------------------------------------------------------------- the ports' workers

// What one port's worker shows the others, under markLock(): whether it has
// ended, and whether it waits for another port's worker to end. A worker
// closes another port only from inside one of its callbacks, so one that
// waits is in a callback of the application's, which may itself be waiting
// for the closer: two callbacks that close each other's ports.
struct WorkerMark {
    bool bEnded = false;
    bool bWaiting = false;
};

namespace {

// Never destroyed: a worker left to end by itself may end as the process exits.
struct MarkLock {
    std::mutex mutex;
    std::condition_variable cv;
};
// The function-local static is built once, even when two workers arrive together. One lock serves
// all ports, because a waiting worker has to look at another port's mark and its own together.
MarkLock &markLock()
{
    static MarkLock *p = new MarkLock();
    return *p;
}

// Tells waitForWorker whether its caller is a worker. It points into the mark that the thread's
// function holds, so it stays valid as long as the thread runs its port.
thread_local WorkerMark *t_pOwnMark = nullptr;  // set on the ports' workers only

// The flag is set under the lock, as a waiter could otherwise check it, miss the change and then
// sleep through the notification.
void markEnded(WorkerMark &mark)
{
    MarkLock &marks = markLock();
    {
        std::lock_guard<std::mutex> lock(marks.mutex);
        mark.bEnded = true;
    }
    marks.cv.notify_all();
}

// Whether the worker of a port being closed is to be joined. Any thread but
// a port's worker joins it. A worker waits for it to end unless that worker
// waits in a close itself: it then runs an application's callback, whose
// caller read what it needed before the call, and ends by itself once the
// callback returns. Of two workers that close each other's ports, the later
// one thus finds the earlier waiting.
bool waitForWorker(const WorkerMark &target)
{
    WorkerMark *pOwn = t_pOwnMark;
    if (pOwn == nullptr) {
        return true;
    }
    MarkLock &marks = markLock();
    std::unique_lock<std::mutex> lock(marks.mutex);
    // Setting the flag, finding the other waiting and clearing the flag happen in one hold of the
    // lock. Say A closes B and waits, then B closes A: B sees A waiting and answers false at once,
    // while A never sees B's flag and goes on waiting until B has ended.
    pOwn->bWaiting = true;
    marks.cv.notify_all();
    marks.cv.wait(lock, [&] { return target.bEnded || target.bWaiting; });
    pOwn->bWaiting = false;
    // Ended wins over waiting: the join that follows then returns promptly. False tells closeFeed
    // to detach.
    return target.bEnded;
}

}  // namespace

// ---------------------------------------------------------------- the port

PlayerPort::PlayerPort(int32_t dwPort)
    : m_dwPort(dwPort), m_pRecorder(new Recorder(dwPort)), m_pView(std::make_shared<PortView>(dwPort))
{
}

PlayerPort::~PlayerPort()
{
    closeAll();
    av_frame_free(&m_pCaptured);
}

// Starts a feed with an empty queue and fresh statistics. The port must be owned by a shared_ptr
// already, since the worker takes a share that keeps the port alive while it runs, detached or
// not.
uint32_t PlayerPort::openFeed(Feed feed, uint16_t usLocalPort)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A worker that ended by itself still has to be closed, and a detached one may still be
    // running although m_feed is None. Clearing m_bClosing under such a worker would set it going
    // again.
    if (m_feed != Feed::None || m_worker.joinable() || m_iRunningWorkers > 0) {
        return REZUVAZE_ERR_STATE;
    }
    m_feed = feed;
    m_usNetPort = usLocalPort;
    m_bClosing = false;
    m_bInputIdle = false;
    m_bPaused = false;
    m_bPauseFlag = false;
    m_queue.clear();
    m_frontOffset = 0;
    m_queuedBytes = 0;
    m_stats = Stats();
    m_llRateWindowStartMs = 0;
    std::shared_ptr<PlayerPort> self = shared_from_this();
    try {
        std::shared_ptr<WorkerMark> pMark = std::make_shared<WorkerMark>();
        // The new thread's first call into the port needs m_mutex, which is held to the end of
        // this method. It therefore finds m_workerId and the worker count already set.
        m_worker = ns_Velkit::LibraryThread([self, pMark] {
            t_pOwnMark = pMark.get();
            self->runWorker();
            markEnded(*pMark);
        });
        m_pWorkerMark = std::move(pMark);
    } catch (...) {
        m_feed = Feed::None;
        return REZUVAZE_ERR_NO_MEMORY;
    }
    ++m_iRunningWorkers;
    m_workerId = m_worker.get_id();
    return REZUVAZE_OK;
}

// Ends the feed if it is the one named; otherwise nothing changes. Thread and mark are moved out
// under the lock, so of two threads closing at once one gets them and the other is told
// REZUVAZE_ERR_STATE.
uint32_t PlayerPort::closeFeed(Feed feed)
{
    ns_Velkit::LibraryThread worker;
    std::shared_ptr<WorkerMark> pMark;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_feed != feed || feed == Feed::None) {
            return REZUVAZE_ERR_STATE;
        }
        m_bClosing = true;
        m_feed = Feed::None;
        m_usNetPort = 0;
        worker = std::move(m_worker);
        pMark = std::move(m_pWorkerMark);
        // Requests no worker has taken yet are answered here, as none will come to do it. One that
        // is running is answered by the worker through finishRequest, once the closing flag has
        // cut it short.
        for (SourceRequest *pRequest : m_requests) {
            pRequest->udwResult = REZUVAZE_ERR_STATE;
            pRequest->bDone = true;
        }
        m_requests.clear();
    }
    m_cv.notify_all();
    if (worker.joinable()) {
        // The wait and the join happen without m_mutex: the worker needs it to see the closing
        // flag and to leave.
        if (worker.get_id() == std::this_thread::get_id() || !waitForWorker(*pMark)) {
            // Closed from one of its own callbacks, or from a callback while
            // it runs one that waits in a close: it ends when that returns.
            worker.detach();
        } else {
            worker.join();
        }
    }
    // After a join the worker has done this itself. For a detached one it closes the file now, so
    // that the recording is complete when this returns.
    m_pRecorder->end();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_frontOffset = 0;
    m_queuedBytes = 0;
    m_workerId = std::thread::id();
    return REZUVAZE_OK;
}

void PlayerPort::closeAll()
{
    // Looked up first because closeFeed wants the feed's name. Should another thread close it in
    // between, closeFeed refuses and the rest still runs.
    Feed feed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        feed = m_feed;
    }
    if (feed != Feed::None) {
        closeFeed(feed);
    }
    m_pRecorder->end();
    m_audio.closeAll();
    m_pView->stop();
}

PlayerPort::Feed PlayerPort::feed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_feed;
}

uint16_t PlayerPort::netPort()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_usNetPort;
}

// Queues a copy of the data, so the caller's buffer is free again on return.
// REZUVAZE_ERR_BUFFER_FULL means that the block was dropped and counted as lost.
uint32_t PlayerPort::input(const uint8_t *pData, uint32_t udwLen)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_feed == Feed::None || m_bClosing) {
        return REZUVAZE_ERR_STATE;
    }
    if (m_bPauseFlag) {
        return REZUVAZE_OK;  // what was on its way when the stream paused
    }
    // Full by any of three limits: blocks, the cache's frames when set, or bytes. The block to
    // come is included in the byte test alone.
    auto full = [this, udwLen] {
        return m_queue.size() >= m_udwMaxBlocks || (m_udwCacheFrames > 0 && m_queue.size() >= m_udwCacheFrames) ||
               m_queuedBytes + udwLen > kMaxQueuedBytes;
    };
    if (full()) {
        // A recording, or a recorded stream, must not lose data: the feeder
        // waits for room (bounded, so that a stalled port cannot hold it).
        if ((m_bPlaybackOption || m_pRecorder->active()) && std::this_thread::get_id() != m_workerId) {
            // active() takes the recorder's lock while m_mutex is held. This is the order of the
            // two locks everywhere; the recorder does not know the port and cannot reverse it.
            m_cv.wait_for(lock, kFeederWait, [&] { return m_bClosing || !full(); });
        }
        if (m_bClosing) {
            return REZUVAZE_ERR_STATE;
        }
        if (full()) {
            ++m_stats.udwLost;
            return REZUVAZE_ERR_BUFFER_FULL;
        }
    }
    try {
        m_queue.push_back(Chunk{std::vector<uint8_t>(pData, pData + udwLen)});
    } catch (...) {
        ++m_stats.udwLost;
        return REZUVAZE_ERR_NO_MEMORY;
    }
    m_queuedBytes += udwLen;
    ++m_stats.udwReceived;
    lock.unlock();
    m_cv.notify_all();
    return REZUVAZE_OK;
}

// Blocks until there is data or the port closes, which gives 0. A chunk may be read in pieces: of
// 1000 bytes with 300 asked for, the offset stands at 300 and the chunk stays in front.
uint32_t PlayerPort::readInput(uint8_t *pBuffer, uint32_t udwSize)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_queue.empty()) {
        // Everything given so far has been handled: a recording's stop may go on.
        m_bInputIdle = true;
        lock.unlock();
        m_cv.notify_all();
        lock.lock();
    }
    m_cv.wait(lock, [this] { return m_bClosing || !m_queue.empty(); });
    m_bInputIdle = false;
    if (m_bClosing) {
        return 0;
    }
    Chunk &front = m_queue.front();
    size_t n = std::min<size_t>(udwSize, front.data.size() - m_frontOffset);
    memcpy(pBuffer, front.data.data() + m_frontOffset, n);
    m_frontOffset += n;
    m_queuedBytes -= n;
    if (m_frontOffset == front.data.size()) {
        m_queue.pop_front();
        m_frontOffset = 0;
    }
    // Room was made: wakes a feeder that waits in input.
    lock.unlock();
    m_cv.notify_all();
    return static_cast<uint32_t>(n);
}

bool PlayerPort::closing()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bClosing;
}

// True when the worker may go on: not paused, or a request has to be served despite the pause.
// False means that the port closes.
bool PlayerPort::waitWhilePaused()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [this] { return m_bClosing || !m_bPaused || !m_requests.empty(); });
    return !m_bClosing;
}

bool PlayerPort::requestWaiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_requests.empty();
}

void PlayerPort::setPacketBuffer(uint32_t udwBlocks)
{
    // Holds from the next input on. Blocks beyond a smaller limit are not dropped; they are used
    // up first.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_udwMaxBlocks = udwBlocks;
}

void PlayerPort::setCacheFrames(uint32_t udwFrames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_udwCacheFrames = udwFrames;
}

void PlayerPort::setRecordSize(uint32_t udwBytes)
{
    m_pRecorder->setSplitSize(udwBytes);
}

uint32_t PlayerPort::packetBuffer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_udwMaxBlocks;
}

uint32_t PlayerPort::queuedBytes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<uint32_t>(m_queuedBytes);
}

void PlayerPort::setPlaybackOption(bool bOn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bPlaybackOption = bOn;
}

void PlayerPort::setPlaying(bool bPlaying)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bPlaying = bPlaying;
}

// Holds the worker, with the data queued behind it. setPauseFlag is a different thing: it drops
// new input at the door and leaves the worker running.
void PlayerPort::setPause(bool bPause)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bPaused = bPause;
    }
    m_cv.notify_all();
}

void PlayerPort::setPauseFlag(bool bSet)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bPauseFlag = bSet;
}

void PlayerPort::cleanQueue()
{
    // Also drops the pictures decoded already but not drawn yet; without this they would appear
    // after the queue was emptied.
    m_pView->dropWaiting();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A block half read by the port's thread stays, so that the stream
        // stays in step; the rest goes.
        while (m_queue.size() > (m_frontOffset > 0 ? 1u : 0u)) {
            // Taken from the back, where no block has been read from yet, so its whole size is
            // still counted in m_queuedBytes.
            m_queuedBytes -= m_queue.back().data.size();
            m_queue.pop_back();
        }
    }
    m_cv.notify_all();
}

uint32_t PlayerPort::startRecord(const char *pszFile, uint32_t udwFormat)
{
    return m_pRecorder->start(pszFile, udwFormat);
}

uint32_t PlayerPort::stopRecord()
{
    {
        // What arrived before the stop goes into the file first; a paused or
        // stalled port keeps the rest out after a while.
        std::unique_lock<std::mutex> lock(m_mutex);
        // Only pushed input has a queue to drain. On the worker itself, inside a callback, the
        // wait could not end before its time-out, as the worker would be waiting for its own
        // return.
        if ((m_feed == Feed::Input || m_feed == Feed::Net) && std::this_thread::get_id() != m_workerId &&
            m_pRecorder->active()) {
            m_cv.wait_for(lock, kRecordDrainWait, [this] {
                // A pause ends the wait at once: the worker will not empty the queue while it
                // lasts.
                return m_bClosing || m_bPaused || m_feed == Feed::None || (m_queue.empty() && m_bInputIdle);
            });
        }
    }
    return m_pRecorder->stop();
}

std::string PlayerPort::recordPath()
{
    return m_pRecorder->path();
}

// Writes one picture as a JPEG, on the caller's thread. The encoding and the file access run
// without m_mutex, so the stream is not held up by them.
uint32_t PlayerPort::capture(const char *pszFile, uint32_t udwMode)
{
    if (udwMode != REZUVAZE_CAPTURE_JPEG) {
        return REZUVAZE_ERR_NOT_SUPPORT;
    }
    // A port that draws into a window takes the picture it shows, as shown
    // (a paused stream too); otherwise the next picture it decodes.
    AVFrame *pFrame = m_pView->shownPicture();
    if (pFrame != nullptr) {
        uint32_t udwRet = writeJpeg(pFrame, pszFile);
        av_frame_free(&pFrame);
        return udwRet;
    }
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_feed == Feed::None) {
            return REZUVAZE_ERR_STATE;
        }
        if (std::this_thread::get_id() == m_workerId) {
            return REZUVAZE_ERR_STATE;  // the port's own thread would wait for itself
        }
        const uint64_t ullSerial = m_ullPictureSerial;
        // A waiting capture makes wantsVideoDecode answer true, so pictures are decoded even if
        // nothing else asks for them.
        ++m_iCaptureWaiters;
        // The serial tells a new picture from an older one still kept: it must differ from the
        // value read before the wait.
        m_cv.wait_for(lock, kCaptureWait, [&] { return m_bClosing || m_ullPictureSerial != ullSerial; });
        --m_iCaptureWaiters;
        if (m_ullPictureSerial == ullSerial || m_pCaptured == nullptr) {
            return REZUVAZE_ERR_NO_PICTURE;
        }
        // A reference, not a copy of the pixels, so it is quick under the lock. Each waiter takes
        // its own, and the last one frees the kept picture.
        pFrame = av_frame_clone(m_pCaptured);
        if (m_iCaptureWaiters == 0) {
            av_frame_free(&m_pCaptured);
        }
    }
    if (pFrame == nullptr) {
        return REZUVAZE_ERR_NO_MEMORY;
    }
    uint32_t udwRet = writeJpeg(pFrame, pszFile);
    av_frame_free(&pFrame);
    return udwRet;
}

// Asks the worker to open a playlist (an address is given) or to move its source (none), and waits
// for the answer. HLS ports take both, file ports the move alone.
uint32_t PlayerPort::sourceRequest(const char *pszUrl, uint32_t udwSeconds)
{
    SourceRequest request;
    request.bUrl = pszUrl != nullptr;
    request.strUrl = pszUrl != nullptr ? pszUrl : "";
    request.udwSeconds = udwSeconds;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!(m_feed == Feed::Hls || (m_feed == Feed::File && !request.bUrl)) || m_bClosing) {
        return REZUVAZE_ERR_STATE;
    }
    if (std::this_thread::get_id() == m_workerId) {
        return REZUVAZE_ERR_STATE;  // from a callback of this port: it would wait for itself
    }
    // The queue holds a pointer to this method's local variable. The method must therefore not
    // return while the request is queued or the worker works on it.
    m_requests.push_back(&request);
    m_cv.notify_all();
    if (!m_cv.wait_for(lock, kRequestWait, [&] { return request.bDone; })) {
        // Out of time. A request still queued is withdrawn and can no longer be touched; one the
        // worker has taken has to be waited for, since it will write its result into this frame.
        for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
            if (*it == &request) {
                m_requests.erase(it);
                return REZUVAZE_ERR_STATE;
            }
        }
        m_cv.wait(lock, [&] { return request.bDone; });  // running: FFmpeg's time-out ends it
    }
    return request.udwResult;
}

// With bWait it blocks until a request comes or the port closes, without it it only looks. Whoever
// takes a request must pass it to finishRequest, because the asker then waits without a limit.
PlayerPort::SourceRequest *PlayerPort::nextRequest(bool bWait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (bWait) {
        m_cv.wait(lock, [this] { return m_bClosing || !m_requests.empty(); });
    }
    if (m_bClosing || m_requests.empty()) {
        return nullptr;
    }
    SourceRequest *pRequest = m_requests.front();
    m_requests.pop_front();
    return pRequest;
}

// Once the lock is released the asker may return and its request is gone, so pRequest must not be
// used after this call.
void PlayerPort::finishRequest(SourceRequest *pRequest, uint32_t udwResult)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pRequest->udwResult = udwResult;
        pRequest->bDone = true;
    }
    m_cv.notify_all();
}

// True when the time was reached undisturbed, false when a close or a request came first.
// llUntilMs is on nowMs's clock; a time already past does not block.
bool PlayerPort::waitFor(int64_t llUntilMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto until = std::chrono::steady_clock::time_point(std::chrono::milliseconds(llUntilMs));
    return !m_cv.wait_until(lock, until, [this] { return m_bClosing || !m_requests.empty(); });
}

// Sets the play time right after a move, so that it is correct before the next frame is noted.
void PlayerPort::notePosition(int64_t llTimeMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stats.llPlayTimeMs = llTimeMs;
    m_stats.bHaveTime = true;
}

bool PlayerPort::paused()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bPaused;
}

uint32_t PlayerPort::setSpeed(uint32_t udwSpeed)
{
    if (udwSpeed > kMaxSpeed) {
        return REZUVAZE_ERR_NOT_SUPPORT;
    }
    // 0 to 6 a quarter to sixteen times (2 normal), 7 to 13 the same
    // backwards, 14 on thirty-two times and beyond, doubling.
    const bool bBackwards = udwSpeed >= 7 && udwSpeed <= 13;
    // 0 gives 2^-2 = 0.25, 2 gives 1 and 6 gives 16. 7 gives -2^-2 = -0.25 and 13 gives -16. 14
    // goes on with 2^5 = 32.
    const double dRate = udwSpeed <= 6 ? std::ldexp(1.0, static_cast<int>(udwSpeed) - 2)
                                       : (bBackwards ? -1.0 : 1.0) * std::ldexp(1.0, static_cast<int>(udwSpeed) - 9);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (bBackwards && (m_feed == Feed::Hls || m_feed == Feed::File)) {
        return REZUVAZE_ERR_NOT_SUPPORT;  // a source the port reads itself goes forwards
    }
    m_dRate = dRate;
    return REZUVAZE_OK;
}

double PlayerPort::rate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dRate;
}

PlayerPort::Stats PlayerPort::stats()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stats;
}

void PlayerPort::resetPacketCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stats.udwReceived = 0;
    m_stats.udwLost = 0;
}

// Asked anew for each video packet, so decoding starts and stops with the reasons for it: a
// picture to draw, a decode callback or a capture that waits.
bool PlayerPort::wantsVideoDecode()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return (m_bPlaying && m_bDisplay) || m_cbDecodeVideo.pfn != nullptr || m_iCaptureWaiters > 0;
}

bool PlayerPort::wantsAudioDecode()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cbDecodeAudio.pfn != nullptr || m_audio.soundOpen();
}

bool PlayerPort::drawing()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bPlaying && m_bDisplay;
}

// Keeps a picture for waiting captures only. The clone refers to the decoder's buffer, and a newer
// picture replaces an older one no waiter has fetched yet.
void PlayerPort::pictureDecoded(const AVFrame *pFrame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_iCaptureWaiters == 0) {
            return;
        }
        av_frame_free(&m_pCaptured);
        m_pCaptured = av_frame_clone(pFrame);
        ++m_ullPictureSerial;
    }
    m_cv.notify_all();
}

// Counts a packet into the rate window and moves the play time. The rates stay at the last full
// window's values until the next one completes.
void PlayerPort::noteFrame(bool bVideo, uint32_t udwBytes, int64_t llTimeMs, uint32_t udwEncodeType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t llNow = nowMs();
    if (m_llRateWindowStartMs == 0) {
        m_llRateWindowStartMs = llNow;
    }
    m_ullWindowBytes += udwBytes;
    if (bVideo) {
        ++m_udwWindowFrames;
        m_stats.udwEncodeType = udwEncodeType;
    }
    const int64_t llElapsed = llNow - m_llRateWindowStartMs;
    // A window closes with the first packet after a second, so it is divided by the time it really
    // took. 250000 bytes in 1000 ms are 2000000 bits a second; 25 frames in 1010 ms give (25000 +
    // 505) / 1010, rounded to 25.
    if (llElapsed >= 1000) {
        m_stats.udwBitRate = static_cast<uint32_t>(m_ullWindowBytes * 8000 / static_cast<uint64_t>(llElapsed));
        m_stats.udwFrameRate = static_cast<uint32_t>((m_udwWindowFrames * 1000 + llElapsed / 2) / llElapsed);
        m_llRateWindowStartMs = llNow;
        m_ullWindowBytes = 0;
        m_udwWindowFrames = 0;
    }
    // Audio moves the play time just as long as no known video codec was noted. With both, the two
    // would pull it back and forth, as their packets are not exactly in step.
    if (bVideo || m_stats.udwEncodeType == REZUVAZE_CODEC_OTHER) {
        m_stats.llPlayTimeMs = llTimeMs;
        m_stats.bHaveTime = true;
    }
}

void PlayerPort::notePicture(uint32_t udwWidth, uint32_t udwHeight)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stats.udwWidth = udwWidth;
    m_stats.udwHeight = udwHeight;
}

// Remembers the file and its length; nothing is read for playing until playFile. The probe runs
// before the lock is taken, since it may take a while and the port's other calls should not wait
// for it.
uint32_t PlayerPort::openFile(const char *pszFile)
{
    // The file is checked now, so that a file the player cannot read fails
    // the open rather than the play.
    AVFormatContext *pIn = nullptr;
    if (avformat_open_input(&pIn, pszFile, nullptr, nullptr) < 0) {
        return REZUVAZE_ERR_OPEN_FILE;
    }
    if (findStreamInfo(pIn) < 0) {
        avformat_close_input(&pIn);
        return REZUVAZE_ERR_OPEN_FILE;
    }
    const int64_t llDuration = pIn->duration;
    avformat_close_input(&pIn);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_feed != Feed::None || !m_strFile.empty()) {
        return REZUVAZE_ERR_STATE;
    }
    m_strFile = pszFile;
    // Rounded to the nearest second: 12600000 microseconds become 13. 0 stands for a length the
    // container does not tell.
    m_udwFileSeconds = llDuration > 0 ? static_cast<uint32_t>((llDuration + AV_TIME_BASE / 2) / AV_TIME_BASE) : 0;
    return REZUVAZE_OK;
}

// Starts the worker on the opened file. A port without a file, or one that is reading its file
// already, has nothing to start and answers OK.
uint32_t PlayerPort::playFile()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_strFile.empty() || m_feed == Feed::File) {
            return REZUVAZE_OK;
        }
    }
    return openFeed(Feed::File, 0);
}

uint32_t PlayerPort::closeFile()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_strFile.empty()) {
            return REZUVAZE_ERR_STATE;
        }
    }
    // The lock was released before this: feed and closeFeed take it themselves, and a std::mutex
    // cannot be taken twice by one thread.
    if (feed() == Feed::File) {
        closeFeed(Feed::File);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strFile.clear();
    m_udwFileSeconds = 0;
    return REZUVAZE_OK;
}

uint32_t PlayerPort::fileSeconds(uint32_t *pudwSeconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_strFile.empty()) {
        return REZUVAZE_ERR_STATE;
    }
    *pudwSeconds = m_udwFileSeconds;
    return REZUVAZE_OK;
}

uint32_t PlayerPort::setFilePosition(uint32_t udwSeconds)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_strFile.empty()) {
            return REZUVAZE_ERR_STATE;
        }
        // An unknown length, 0, checks nothing here; the demuxer then decides whether the position
        // can be reached.
        if (m_udwFileSeconds > 0 && udwSeconds > m_udwFileSeconds) {
            return REZUVAZE_ERR_PARAM;
        }
    }
    return sourceRequest(nullptr, udwSeconds);
}

std::string PlayerPort::filePath()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Empty unless the file is the running feed. run relies on that to tell a file port from one
    // with pushed input.
    return m_feed == Feed::File ? m_strFile : std::string();
}

void PlayerPort::runWorker()
{
    // Lives as long as the worker, so that FFmpeg's messages from the engine's clean-up are caught
    // too.
    kv_av::ThreadLogSink sink(&avSink);
    {
        // The inner block destroys the engine, with its decoders and demuxer, before the recording
        // is closed and the worker is counted out.
        Engine engine(*this);
        engine.run();
    }
    m_pRecorder->end();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The last step: from here on openFeed may start another worker, so nothing of the port's
    // stream state may be touched after it.
    --m_iRunningWorkers;
}

}  // namespace kv_player
