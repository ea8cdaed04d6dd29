#pragma once
// The sound library, loaded when a device is to be opened instead of with the program, as SDL
// loads it: a terno that finds no sound device, which it learns in a child process
// (trial_open.h), never maps the library at all, and a machine without it runs silent.
//
// Only the calls the audio outputs make are looked up; each is the library's own function.

#include <alsa/asoundlib.h>

namespace terno {

struct AlsaLibrary {
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
  decltype(&snd_config_update_free_global) freeConfiguration = nullptr;
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
  decltype(&snd_pcm_hw_params_malloc) hwParamsMalloc = nullptr;
  decltype(&snd_pcm_hw_params_free) hwParamsFree = nullptr;
  decltype(&snd_pcm_hw_params_any) hwParamsAny = nullptr;
  decltype(&snd_pcm_hw_params_set_access) setAccess = nullptr;
  decltype(&snd_pcm_hw_params_set_format) setFormat = nullptr;
  decltype(&snd_pcm_hw_params_set_channels) setChannels = nullptr;
  decltype(&snd_pcm_hw_params_set_rate_resample) setRateResample = nullptr;
  decltype(&snd_pcm_hw_params_set_rate_near) setRateNear = nullptr;
  decltype(&snd_pcm_hw_params_set_period_size_near) setPeriodSizeNear = nullptr;
  decltype(&snd_pcm_hw_params_set_buffer_size_near) setBufferSizeNear = nullptr;
  decltype(&snd_pcm_hw_params) hwParams = nullptr;
  decltype(&snd_pcm_get_params) getParams = nullptr;
  decltype(&snd_pcm_sw_params_malloc) swParamsMalloc = nullptr;
  decltype(&snd_pcm_sw_params_free) swParamsFree = nullptr;
  decltype(&snd_pcm_sw_params_current) swParamsCurrent = nullptr;
  decltype(&snd_pcm_sw_params_set_start_threshold) setStartThreshold = nullptr;
  decltype(&snd_pcm_sw_params_set_avail_min) setAvailMin = nullptr;
  decltype(&snd_pcm_sw_params) swParams = nullptr;
  decltype(&snd_pcm_avail_update) availUpdate = nullptr;
  decltype(&snd_pcm_wait) wait = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_drop) drop = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
};

// The library, loaded on the first call and kept for the rest of the run; nothing when it is
// not installed or lacks one of the calls.
const AlsaLibrary* alsaLibrary();

}  // namespace terno
