/** @file sound_files.cpp  The WAV and Ogg Vorbis writers. */
#include "sound_files.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "dsp.h"

namespace {
// Turns a finished stereo buffer into a file, and measures the peak of an encoded one. WAV data is
// built whole in memory, header first, and saved in one write. Ogg data is streamed: the OggWriter
// constructor writes the header pages, encode() feeds the samples in chunks and closes the stream,
// and the destructor frees the codec state. Failures to open or write are thrown as runtime_error.
constexpr int OGG_SERIAL = 0x56414e54;  // fixed, so the stream is the same on every run
constexpr int ENCODE_CHUNK = 4096;

// Lowest byte first, as WAV requires, whatever the byte order of the machine: 0x01020304 is stored
// as 04 03 02 01.
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_u16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminating zero, so "fmt " needs its trailing space.
void put_tag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Clamping comes before scaling, so a peak over full scale flattens instead of wrapping round. The
// range is symmetric: -1.0 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
int16_t to_pcm(float v) {
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

void save(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!file) throw std::runtime_error("cannot write " + path);
}

class OggWriter {
 public:
  OggWriter(const std::string& path, float quality, const std::string& title);
  ~OggWriter();
  // The codec structs hold pointers to one another and to memory they own, so a copy would free
  // the same state twice.
  OggWriter(const OggWriter&) = delete;
  OggWriter& operator=(const OggWriter&) = delete;
  void encode(const Stereo& sound);

 private:
  void drain();
  void write_page(const ogg_page& page);

  std::ofstream file;
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
};

OggWriter::OggWriter(const std::string& path, float quality, const std::string& title)
    : file(path, std::ios::binary) {
  if (!file) throw std::runtime_error("cannot write " + path);
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, SAMPLE_RATE, quality) != 0) {
    throw std::runtime_error("vorbis encoder refused the settings");
  }
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_comment_add_tag(&comment, "ALBUM", "Vantrik");
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_init(&stream, OGG_SERIAL);
  ogg_packet identification, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
  ogg_stream_packetin(&stream, &identification);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  // Each flush yields one page, hence the loop: the identification header gets the first page to
  // itself, and the other two headers follow.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) write_page(page);  // audio starts on a new page
}

OggWriter::~OggWriter() {
  // Teardown runs against the order of setup, since the block refers to the dsp state and that
  // refers to info, which must go last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

void OggWriter::write_page(const ogg_page& page) {
  file.write(reinterpret_cast<const char*>(page.header), page.header_len);
  file.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

void OggWriter::drain() {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    // No packet is asked for here because bitrate management is in use; the packets come out of
    // the flush loop below.
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) write_page(page);
    }
  }
}

// May run once per writer, since it ends the stream. For 10000 frames the chunks are 4096, 4096
// and 1808, and draining after each keeps the encoder's backlog small.
void OggWriter::encode(const Stereo& sound) {
  for (size_t at = 0; at < sound.frames(); at += ENCODE_CHUNK) {
    const size_t n = std::min<size_t>(ENCODE_CHUNK, sound.frames() - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    std::copy_n(sound.left.begin() + static_cast<std::ptrdiff_t>(at), n, buffer[0]);
    std::copy_n(sound.right.begin() + static_cast<std::ptrdiff_t>(at), n, buffer[1]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  drain();
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) write_page(page);
  // A failed write leaves the stream in a failed state, so after this flush one test covers the
  // pages written earlier too.
  file.flush();
  if (!file) throw std::runtime_error("writing the ogg stream failed");
}
}  // namespace

void write_wav(const std::string& path, const Stereo& sound, bool stereo) {
  const uint16_t channels = stereo ? 2 : 1;
  const auto data_bytes = static_cast<uint32_t>(sound.frames() * channels * 2);
  std::vector<uint8_t> out;
  put_tag(out, "RIFF");
  // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the data
  // header make 36. For 1000 stereo frames data_bytes is 4000 and this field 4036.
  put_u32(out, 36 + data_bytes);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, channels);
  put_u32(out, SAMPLE_RATE);
  put_u32(out, SAMPLE_RATE * channels * 2u);
  put_u16(out, static_cast<uint16_t>(channels * 2));
  put_u16(out, 16);
  put_tag(out, "data");
  put_u32(out, data_bytes);
  for (size_t i = 0; i < sound.frames(); ++i) {
    put_u16(out, static_cast<uint16_t>(to_pcm(sound.left[i])));
    if (stereo) put_u16(out, static_cast<uint16_t>(to_pcm(sound.right[i])));
  }
  save(path, out.data(), out.size());
}

void write_ogg(const std::string& path, const Stereo& sound, const std::string& title,
               float quality) {
  OggWriter writer(path, quality, title);
  writer.encode(sound);
}

double decoded_peak_db(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) throw std::runtime_error("cannot decode " + path);
  double peak = 0.0;
  int section = 0;
  float** pcm = nullptr;
  const int channels = ov_info(&vf, -1)->channels;
  // A read returns the frames decoded, 0 at the end or a negative error. Float output keeps
  // samples beyond 1.0, which 16-bit output would clip and so hide.
  for (long got; (got = ov_read_float(&vf, &pcm, ENCODE_CHUNK, &section)) != 0;) {
    if (got < 0) {
      ov_clear(&vf);
      throw std::runtime_error("decoding " + path + " failed");
    }
    for (int ch = 0; ch < channels; ++ch) {
      for (long i = 0; i < got; ++i)
        peak = std::max(peak, std::abs(static_cast<double>(pcm[ch][i])));
    }
  }
  ov_clear(&vf);
  return gain_to_db(peak);
}
