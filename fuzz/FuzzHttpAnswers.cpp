// Feeds arbitrary bytes to the HTTP answer reader, whole and cut at a point the input chooses,
// with and without the close of the connection after them.

#include "HttpResponseParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(data[0]) % (bytes.size() + 1);
    for (const bool closed : {false, true}) {
        HttpResponseParser parser(4096);
        parser.feed(bytes.first(cut));
        parser.feed(bytes.sliced(cut));
        if (closed)
            parser.finishAtClose();
        if (parser.state() == HttpResponseParser::State::Complete) {
            const QByteArray body = parser.takeBody();
            if (body.size() > 4096)
                __builtin_trap();
            parser.keepsConnection();
            parser.keepAliveSeconds();
            parser.header("location");
        }
    }
    return 0;
}
