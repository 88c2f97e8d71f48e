' PreviewForm: the pages of a form print as the printer will get them, before anything is sent.
Begin Form PreviewForm
   Caption     = "Print Preview"
   BorderStyle = 2
   KeyPreview  = True
   Left        = 600
   Top         = 300
   Width       = 9600
   Height      = 9000
   Begin CommandButton PrevB
      Caption     = "< &Previous"
      Left        = 150
      Top         = 90
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton NextB
      Caption     = "&Next >"
      Left        = 1335
      Top         = 90
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton ZoomB
      Caption     = "&Zoom"
      Left        = 2580
      Top         = 90
      Width       = 1125
      Height      = 345
   End
   Begin Text3D PageL
      Left        = 3825
      Top         = 135
      Width       = 2400
      Height      = 255
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = ""
   End
   Begin CommandButton PrintB
      Caption     = "P&rint"
      Left        = 6585
      Top         = 90
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton CloseB
      Caption     = "&Close"
      Cancel      = True
      Left        = 7770
      Top         = 90
      Width       = 1125
      Height      = 345
   End
   Begin PictureBox Sheet
      Left        = 0
      Top         = 525
      Width       = 9000
      Height      = 7800
      BackColor   = &H00808080&
      Begin PictureBox PagePicture
         Left        = 150
         Top         = 150
         Width       = 1500
         Height      = 1500
         BackColor   = &H00FFFFFF&
      End
   End
   Begin VScrollBar VScroll
      Left        = 9000
      Top         = 525
      Width       = 255
      Height      = 7800
      Min         = 0
      Max         = 0
      SmallChange = 300
      LargeChange = 3000
   End
   Begin HScrollBar HScroll
      Left        = 0
      Top         = 8325
      Width       = 9000
      Height      = 255
      Min         = 0
      Max         = 0
      SmallChange = 300
      LargeChange = 3000
   End
End
