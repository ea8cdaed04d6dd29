/*
 * Looks up the sound library's functions by name at run time and gathers them into one table of
 * pointers. The table is all or nothing: load() fills every entry or returns nothing, so a caller
 * that gets a non-null pointer from alsaLibrary() can call through any entry without checking it
 * first. Loading is tried once, and its outcome, failure included, stands for the rest of the run.
 */
#include "platform/audio/alsa_library.h"

#include <dlfcn.h>

#include <optional>

namespace terno {
namespace {

// The name every distribution installs the library under, the one SDL loads too, so that both
// share one copy of it.
constexpr const char* kLibraryName = "libasound.so.2";

template <typename Function>
bool find(void* library, const char* name, Function& function) {
  // The field's type comes from the library's own header, so the cast is right only while the name
  // matches the field it fills.
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

std::optional<AlsaLibrary> load() {
  void* library = ::dlopen(kLibraryName, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  AlsaLibrary calls;
  // The chain stops at the first name that is missing and leaves the later fields null, so a
  // partial table must not get out.
  const bool complete =
      find(library, "snd_lib_error_set_handler", calls.setErrorHandler) &&
      find(library, "snd_config_update_free_global", calls.freeConfiguration) &&
      find(library, "snd_pcm_open", calls.open) && find(library, "snd_pcm_close", calls.close) &&
      find(library, "snd_pcm_hw_params_malloc", calls.hwParamsMalloc) &&
      find(library, "snd_pcm_hw_params_free", calls.hwParamsFree) &&
      find(library, "snd_pcm_hw_params_any", calls.hwParamsAny) &&
      find(library, "snd_pcm_hw_params_set_access", calls.setAccess) &&
      find(library, "snd_pcm_hw_params_set_format", calls.setFormat) &&
      find(library, "snd_pcm_hw_params_set_channels", calls.setChannels) &&
      find(library, "snd_pcm_hw_params_set_rate_resample", calls.setRateResample) &&
      find(library, "snd_pcm_hw_params_set_rate_near", calls.setRateNear) &&
      find(library, "snd_pcm_hw_params_set_period_size_near", calls.setPeriodSizeNear) &&
      find(library, "snd_pcm_hw_params_set_buffer_size_near", calls.setBufferSizeNear) &&
      find(library, "snd_pcm_hw_params", calls.hwParams) &&
      find(library, "snd_pcm_get_params", calls.getParams) &&
      find(library, "snd_pcm_sw_params_malloc", calls.swParamsMalloc) &&
      find(library, "snd_pcm_sw_params_free", calls.swParamsFree) &&
      find(library, "snd_pcm_sw_params_current", calls.swParamsCurrent) &&
      find(library, "snd_pcm_sw_params_set_start_threshold", calls.setStartThreshold) &&
      find(library, "snd_pcm_sw_params_set_avail_min", calls.setAvailMin) &&
      find(library, "snd_pcm_sw_params", calls.swParams) &&
      find(library, "snd_pcm_avail_update", calls.availUpdate) &&
      find(library, "snd_pcm_wait", calls.wait) && find(library, "snd_pcm_writei", calls.writei) &&
      find(library, "snd_pcm_prepare", calls.prepare) &&
      find(library, "snd_pcm_drop", calls.drop) && find(library, "snd_pcm_recover", calls.recover);
  if (!complete) {
    ::dlclose(library);
    return std::nullopt;
  }
  // Kept open: a device opened through it may live as long as the program.
  return calls;
}

}  // namespace

const AlsaLibrary* alsaLibrary() {
  // A local static is initialised once even when several threads make the first call together. The
  // pointer returned refers to it, so callers must not free it.
  static const std::optional<AlsaLibrary> library = load();
  return library ? &*library : nullptr;
}

}  // namespace terno
