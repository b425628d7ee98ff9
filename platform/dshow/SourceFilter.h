// The source filter of an extraction graph: reads a file and decodes its sound only; of several
// sound tracks the chosen one (IAMStreamSelect), else the first that decodes. A stream that can be
// read only once (a pipe) cannot be looked through for its tracks before the extraction reads it:
// there the chosen track is the one that many sound streams into it, counted as they appear.
#pragma once

#include <string>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/dshow/GstFilter.h"
#include "platform/dshow/SoundTrackDiscovery.h"

namespace dshow {

class SourceFilter final : public com::ComObject<IBaseFilter, IGstFilter, IAMStreamSelect> {
 public:
  enum class Reading { Repeatable, Once };
  explicit SourceFilter(std::string uri, Reading reading = Reading::Repeatable)
      : m_uri(std::move(uri)), m_reading(reading) {}

  STDMETHOD(GetClassID)(CLSID* clsid) override;
  STDMETHOD(Prepare)() override;
  STDMETHOD_(GstElement*, Element)() override { return m_element; }
  STDMETHOD_(void, Abandon)() override {}

  STDMETHOD(Count)(DWORD* streams) override;
  STDMETHOD(Info)(LONG index, AM_MEDIA_TYPE** mediaType, DWORD* flags, LCID* lcid, DWORD* group, WCHAR** name,
                  IUnknown** object, IUnknown** unknown) override;
  STDMETHOD(Enable)(LONG index, DWORD flags) override;

 private:
  ~SourceFilter() override;
  // The tracks are looked up once, on the first question about them.
  HRESULT DiscoverTracks();
  void KeepToChosenTrack(GstElement* element) const;

  std::string m_uri;
  Reading m_reading;
  GstElement* m_element = nullptr;
  bool m_bDiscovered = false;
  HRESULT m_hrDiscovery = S_OK;
  std::vector<DiscoveredTrack> m_tracks;
  LONG m_nChosen = -1;  // index into m_tracks, or of a stream read once; -1: the first track that decodes
};

}  // namespace dshow
