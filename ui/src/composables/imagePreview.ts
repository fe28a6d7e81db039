// The page's one image preview. Rendered images open it; `ImageLightbox` draws it.
import { reactive, readonly } from 'vue';

const state = reactive({ open: false, url: '' });

/** What `ImageLightbox` shows: whether it is open and which image. */
export const imagePreview = readonly(state);

/** Opens the preview with an image URL; a blank URL does nothing. */
export function openImagePreview(url: string): void {
  const trimmed = url.trim();
  if (trimmed === '') return;
  state.url = trimmed;
  state.open = true;
}

export function closeImagePreview(): void {
  state.open = false;
  state.url = '';
}
