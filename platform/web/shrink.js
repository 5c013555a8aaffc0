'use strict';
// A picture shrunk onto a smaller canvas by averaging: each canvas pixel is
// the mean of the picture's pixels it covers, each counted by the share of
// it that lies inside. No stroke of a glyph falls between two canvas pixels,
// as it would when every other row were dropped, and every browser draws the
// same pixels, whatever its own image scaling does.

window.createShrink = function createShrink(sourceWidth, sourceHeight, width, height) {
  const source = new Uint32Array(sourceWidth * sourceHeight);
  const sourceBytes = new Uint8Array(source.buffer);
  const across = spans(sourceWidth, width);
  const down = spans(sourceHeight, height);

  // For each of `count` target pixels along a side of `sourceCount` source
  // pixels: the first source pixel it covers, how many, and their weights
  // (the weights of target pixel t from weights[offset[t]] on).
  function spans(sourceCount, count) {
    const first = new Int32Array(count);
    const covered = new Int32Array(count);
    const offset = new Int32Array(count + 1);
    const weightList = [];
    const step = sourceCount / count;
    for (let t = 0; t < count; t++) {
      const start = t * step;
      const end = Math.min(sourceCount, (t + 1) * step);
      first[t] = Math.floor(start);
      const last = Math.min(sourceCount, Math.ceil(end - 1e-9));
      offset[t] = weightList.length;
      for (let s = first[t]; s < last; s++) weightList.push((Math.min(end, s + 1) - Math.max(start, s)) / step);
      covered[t] = last - first[t];
    }
    offset[count] = weightList.length;
    return { first, covered, offset, weights: Float64Array.from(weightList), step };
  }

  // The target pixels [from, to) that cover source pixels [start, start + size).
  function targetRange(side, start, size) {
    return [Math.floor(start / side.step + 1e-9), Math.min(side.first.length, Math.ceil((start + size) / side.step - 1e-9))];
  }

  return {
    // The full-size picture, pixels as ImageData holds them.
    source,
    fill(left, top, fillWidth, fillHeight, pixel) {
      for (let y = top; y < top + fillHeight; y++) source.fill(pixel, y * sourceWidth + left, y * sourceWidth + left + fillWidth);
    },
    // The canvas pixels that cover a rectangle of the picture, made again
    // from it.
    draw(context, left, top, drawWidth, drawHeight) {
      const [x0, x1] = targetRange(across, left, drawWidth);
      const [y0, y1] = targetRange(down, top, drawHeight);
      if (x1 <= x0 || y1 <= y0) return;
      const image = context.createImageData(x1 - x0, y1 - y0);
      const out = image.data;
      const sum = new Float64Array(3 * (x1 - x0));
      for (let ty = y0; ty < y1; ty++) {
        sum.fill(0);
        for (let k = 0; k < down.covered[ty]; k++) {
          const weightY = down.weights[down.offset[ty] + k];
          const rowStart = (down.first[ty] + k) * sourceWidth;
          for (let tx = x0; tx < x1; tx++) {
            const at = 3 * (tx - x0);
            for (let j = 0; j < across.covered[tx]; j++) {
              const weight = weightY * across.weights[across.offset[tx] + j];
              const byte = 4 * (rowStart + across.first[tx] + j);
              sum[at] += weight * sourceBytes[byte];
              sum[at + 1] += weight * sourceBytes[byte + 1];
              sum[at + 2] += weight * sourceBytes[byte + 2];
            }
          }
        }
        let byte = 4 * (ty - y0) * (x1 - x0);
        for (let at = 0; at < sum.length; at += 3, byte += 4) {
          out[byte] = Math.round(sum[at]);
          out[byte + 1] = Math.round(sum[at + 1]);
          out[byte + 2] = Math.round(sum[at + 2]);
          out[byte + 3] = 255;
        }
      }
      context.putImageData(image, x0, y0);
    },
  };
};
