// A read-only mapping of a stretch of a file, read without the risk a mapping carries: when the file is
// cut short while it is mapped, touching a page past its new end raises SIGBUS, which would end the
// program. Inside Read, such a fault ends only the read, which then reports failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace dshow {

class GuardedMapping {
 public:
  // Maps the bytes [offset, offset + length) of `fd`; Mapped() tells whether that worked (it does not
  // for some special files, or for length 0).
  GuardedMapping(int fd, uint64_t offset, uint64_t length);
  ~GuardedMapping();
  GuardedMapping(const GuardedMapping&) = delete;
  GuardedMapping& operator=(const GuardedMapping&) = delete;

  bool Mapped() const { return m_mapping != nullptr; }
  uint64_t Begin() const { return m_begin; }
  uint64_t End() const { return m_end; }
  // The mapped byte at file offset `offset`, in [Begin(), End()); only to be read inside Read.
  const uint8_t* At(uint64_t offset) const { return m_bytes + (offset - m_begin); }

  // Asks for the mapped bytes [from, to) to be brought into the processor's cache ahead of reading
  // them. A prefetch never faults, so it is safe past a cut end too.
  void Prefetch(uint64_t from, uint64_t to) const;

  // Runs `read`, which reads the mapping through At; false when the file ended under it. A fault leaves
  // `read` by a jump, so while it touches the mapping it must hold no object that needs destroying.
  bool Read(const std::function<void()>& read) const;

 private:
  void* m_mapping = nullptr;
  size_t m_mappingLength = 0;
  const uint8_t* m_bytes = nullptr;  // file offset m_begin
  uint64_t m_begin;
  uint64_t m_end;
};

}  // namespace dshow
