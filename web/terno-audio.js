// The page's tone player, an audio worklet: it plays the buffers of samples the page sends it
// (messages, no shared memory) one after another, silence when none is left, and asks for the
// next buffer while it still has one to play, so the tones come on the host's clock as they
// would from a sound device's thread.
'use strict';

class TernoTones extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.chunk = options.processorOptions.chunk;
    this.buffers = [];
    this.at = 0;
    this.queued = 0;
    this.asked = 0;
    this.resting = false;  // nothing to sound: silence, and no asking, until the page wakes it
    this.port.onmessage = (event) => {
      if (event.data === 'rest' || event.data === 'wake') {
        this.resting = event.data === 'rest';
        this.ask();
        return;
      }
      this.asked -= event.data.length;
      this.buffers.push(event.data);
      this.queued += event.data.length;
    };
    this.ask();
  }

  // Two buffers ahead: one playing, one waiting.
  ask() {
    while (!this.resting && this.queued + this.asked < 2 * this.chunk) {
      this.asked += this.chunk;
      this.port.postMessage(this.chunk);
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let written = 0;
    while (written < out.length && this.buffers.length > 0) {
      const buffer = this.buffers[0];
      const count = Math.min(out.length - written, buffer.length - this.at);
      out.set(buffer.subarray(this.at, this.at + count), written);
      written += count;
      this.at += count;
      this.queued -= count;
      if (this.at === buffer.length) {
        this.buffers.shift();
        this.at = 0;
      }
    }
    out.fill(0, written);
    this.ask();
    return true;
  }
}

registerProcessor('terno-tones', TernoTones);
