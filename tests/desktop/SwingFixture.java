// A Java Swing application with a known layout for the desktop tests: it
// reaches the accessibility bus through the ATK bridge and logs what it
// receives as JSON lines, in the format of fixture_gtk.py (README.md).
//
//   java -cp java-atk-wrapper.jar \
//        -Djavax.accessibility.assistive_technologies=org.GNOME.Accessibility.AtkWrapper \
//        SwingFixture.java --log FILE
import java.awt.BorderLayout;
import java.awt.FlowLayout;
import java.awt.Rectangle;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

import javax.swing.BoundedRangeModel;
import javax.swing.JButton;
import javax.swing.JCheckBox;
import javax.swing.JFrame;
import javax.swing.JMenu;
import javax.swing.JMenuBar;
import javax.swing.JMenuItem;
import javax.swing.JPanel;
import javax.swing.JScrollPane;
import javax.swing.JTextArea;
import javax.swing.JTextField;
import javax.swing.SwingUtilities;
import javax.swing.Timer;
import javax.swing.event.DocumentEvent;
import javax.swing.event.DocumentListener;
import javax.swing.event.MenuEvent;
import javax.swing.event.MenuListener;

public class SwingFixture {
    static final String TITLE = "Drovane Java Fixture";
    // The frame's position (decorations included) and size.
    static final Rectangle GEOMETRY = new Rectangle(200, 150, 480, 360);
    static final long READY_LIMIT_MS = 10_000;

    static Writer out;

    // One JSON object a line, written with the separators Python's json
    // module uses, so the lines read like the other fixtures'.
    static synchronized void log(Object... keysAndValues) {
        Map<String, Object> event = new LinkedHashMap<>();
        for (int i = 0; i + 1 < keysAndValues.length; i += 2) event.put((String) keysAndValues[i], keysAndValues[i + 1]);
        StringBuilder line = new StringBuilder();
        json(line, event);
        try {
            out.write(line.append('\n').toString());
            out.flush();
        } catch (IOException e) {
            // Nothing to tell: the test reads the log.
        }
    }

    static void json(StringBuilder b, Object v) {
        if (v == null) {
            b.append("null");
        } else if (v instanceof String s) {
            b.append('"');
            for (char c : s.toCharArray()) {
                switch (c) {
                    case '"' -> b.append("\\\"");
                    case '\\' -> b.append("\\\\");
                    case '\n' -> b.append("\\n");
                    case '\r' -> b.append("\\r");
                    case '\t' -> b.append("\\t");
                    default -> {
                        if (c < 0x20) b.append(String.format("\\u%04x", (int) c));
                        else b.append(c);
                    }
                }
            }
            b.append('"');
        } else if (v instanceof Map<?, ?> m) {
            b.append('{');
            String sep = "";
            for (Map.Entry<?, ?> e : m.entrySet()) {
                b.append(sep);
                json(b, String.valueOf(e.getKey()));
                b.append(": ");
                json(b, e.getValue());
                sep = ", ";
            }
            b.append('}');
        } else if (v instanceof List<?> l) {
            b.append('[');
            String sep = "";
            for (Object item : l) {
                b.append(sep);
                json(b, item);
                sep = ", ";
            }
            b.append(']');
        } else {
            b.append(v);
        }
    }

    static Map<String, Object> rect(Rectangle r) {
        Map<String, Object> m = new LinkedHashMap<>();
        m.put("x", r.x);
        m.put("y", r.y);
        m.put("width", r.width);
        m.put("height", r.height);
        return m;
    }

    JFrame frame;
    JScrollPane scroll;
    long started = System.currentTimeMillis();
    Rectangle lastBounds;
    int lastScroll = 0;

    void build() {
        frame = new JFrame(TITLE);
        frame.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);

        JMenuBar bar = new JMenuBar();
        JMenu file = new JMenu("File");
        file.addMenuListener(new MenuListener() {
            public void menuSelected(MenuEvent e) {
                log("event", "menu-shown", "widget", "file-menu");
            }
            public void menuDeselected(MenuEvent e) {
                log("event", "menu-hidden", "widget", "file-menu");
            }
            public void menuCanceled(MenuEvent e) {}
        });
        JMenuItem open = new JMenuItem("Open");
        open.addActionListener(e -> log("event", "activate", "widget", "file-open", "label", "Open"));
        file.add(open);
        bar.add(file);
        frame.setJMenuBar(bar);

        JPanel top = new JPanel(new FlowLayout(FlowLayout.LEFT));
        JButton press = new JButton("Press me");
        press.addActionListener(e -> log("event", "clicked", "widget", "press"));
        top.add(press);
        JCheckBox check = new JCheckBox("Check me");
        check.addItemListener(e -> log("event", "checked", "widget", "check", "checked", check.isSelected()));
        top.add(check);
        JTextField field = new JTextField(12);
        field.getAccessibleContext().setAccessibleName("field");
        field.getDocument().addDocumentListener(new DocumentListener() {
            void changed() {
                log("event", "text", "widget", "field", "text", field.getText());
            }
            public void insertUpdate(DocumentEvent e) { changed(); }
            public void removeUpdate(DocumentEvent e) { changed(); }
            public void changedUpdate(DocumentEvent e) {}
        });
        top.add(field);

        StringBuilder lines = new StringBuilder();
        for (int i = 1; i <= 100; ++i) lines.append("Line ").append(i).append(i < 100 ? "\n" : "");
        JTextArea area = new JTextArea(lines.toString());
        area.setEditable(false);
        scroll = new JScrollPane(area, JScrollPane.VERTICAL_SCROLLBAR_ALWAYS,
                                 JScrollPane.HORIZONTAL_SCROLLBAR_ALWAYS);
        scroll.getAccessibleContext().setAccessibleName("scroll");
        BoundedRangeModel model = scroll.getVerticalScrollBar().getModel();
        model.addChangeListener(e -> {
            if (model.getValue() == lastScroll) return;
            lastScroll = model.getValue();
            log("event", "scroll-value", "widget", "scroll", "value", model.getValue(),
                "upper", model.getMaximum(), "page_size", model.getExtent());
        });

        frame.add(top, BorderLayout.NORTH);
        frame.add(scroll, BorderLayout.CENTER);
        frame.setBounds(GEOMETRY);
        frame.setVisible(true);
        field.requestFocusInWindow();
        new Timer(25, e -> checkReady((Timer) e.getSource())).start();
    }

    // Ready once the window is shown, framed by the window manager, active
    // and no longer moving (or after the limit, whatever the state).
    void checkReady(Timer timer) {
        boolean late = System.currentTimeMillis() - started > READY_LIMIT_MS;
        Rectangle bounds = frame.isShowing() ? frame.getBounds() : null;
        boolean framed = bounds != null && frame.getInsets().top > 0;
        boolean settled = framed && frame.isActive() && bounds.equals(lastBounds);
        lastBounds = bounds;
        if (!settled && !late) return;
        timer.stop();
        Map<String, Object> window = new LinkedHashMap<>();
        window.put("title", TITLE);
        if (bounds != null) {
            Rectangle client = new Rectangle(frame.getRootPane().getLocationOnScreen(), frame.getRootPane().getSize());
            window.putAll(rect(client));
            window.put("frame", rect(bounds));
        }
        List<Object> windows = new ArrayList<>();
        windows.add(window);
        log("event", "ready", "pid", ProcessHandle.current().pid(), "toolkit", "java", "windows", windows,
            "active", frame.isActive() ? TITLE : null);
    }

    public static void main(String[] args) throws Exception {
        String path = null;
        for (int i = 0; i + 1 < args.length; ++i)
            if (args[i].equals("--log")) path = args[i + 1];
        if (path == null) {
            System.err.println("usage: SwingFixture --log FILE");
            System.exit(2);
        }
        // Appending, as the other fixtures do.
        out = new OutputStreamWriter(new FileOutputStream(path, true), StandardCharsets.UTF_8);
        Runtime.getRuntime().addShutdownHook(new Thread(() -> log("event", "exit", "reason", "shutdown")));
        SwingFixture fixture = new SwingFixture();
        SwingUtilities.invokeAndWait(fixture::build);
    }
}
