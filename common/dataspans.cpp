/*
 * Turns the data of records into half-open spans: records that follow on widen one open span, and
 * finishing sorts and joins all of them.
 */
#include "common/dataspans.h"

#include "common/srecord_record.h"

#include <algorithm>

namespace zx {

void MergeSpans(std::vector<DataSpan>& spans)
{
    std::sort(spans.begin(), spans.end(), [](const DataSpan& a, const DataSpan& b) { return a.start < b.start; });
    size_t out = 0;
    for (const DataSpan& s : spans) {
        // Ends are exclusive, so touching spans join: [0, 16) and [16, 32) give [0, 32). The max
        // keeps a nested span from shortening its container.
        if (out > 0 && s.start <= spans[out - 1].end)
            spans[out - 1].end = std::max(spans[out - 1].end, s.end);
        else
            spans[out++] = s;
    }
    spans.resize(out);
}

void CSpanCollector::Add(uint32_t address, uint32_t n, bool bMask29)
{
    if (bMask29)
        ForEachFolded(address, n, [this](uint32_t a, uint32_t, uint32_t k) { AddSpan(a, k); });
    else
        AddSpan(address, n);
}

void CSpanCollector::AddSpan(uint64_t start, uint64_t n)
{
    const uint64_t end = start + n;
    if (m_bOpen && start == m_span.end) {
        m_span.end = end;
        return;
    }
    if (m_bOpen)
        m_spans.push_back(m_span);
    m_span = {start, end};
    m_bOpen = true;
}

void CSpanCollector::Finish(std::vector<DataSpan>& spans)
{
    if (m_bOpen)
        m_spans.push_back(m_span);
    m_bOpen = false;
    MergeSpans(m_spans);
    spans = std::move(m_spans);
    // A moved-from vector's content is unspecified; clearing it lets the collector start again.
    m_spans.clear();
}

} // namespace zx
