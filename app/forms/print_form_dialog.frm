' PrintFormD: how the marked records are merged into the form's labels, before it prints.
Begin Form PrintFormD
   Caption     = "Print Form"
   BorderStyle = 3
   ControlBox  = False
   Width       = 5400
   Height      = 3660
   Begin Frame MethodFrame
      Caption     = "Merging"
      Left        = 150
      Top         = 90
      Width       = 3600
      Height      = 1140
      Begin OptionButton Method
         Index       = 0
         Caption     = "Record per &Label"
         Value       = True
         Left        = 150
         Top         = 240
         Width       = 3300
         Height      = 255
      End
      Begin OptionButton Method
         Index       = 1
         Caption     = "Record per &Form"
         Left        = 150
         Top         = 510
         Width       = 3300
         Height      = 255
      End
      Begin OptionButton Method
         Index       = 2
         Caption     = "&No merging"
         Left        = 150
         Top         = 780
         Width       = 3300
         Height      = 255
      End
   End
   Begin Text3D MethodText
      Left        = 150
      Top         = 1335
      Width       = 3600
      Height      = 900
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Caption     = ""
   End
   Begin CommandButton PrintB
      Caption     = "Print Form"
      Default     = True
      Left        = 3960
      Top         = 150
      Width       = 1215
      Height      = 345
   End
   Begin CommandButton PreviewB
      Caption     = "Pre&view..."
      Left        = 3960
      Top         = 585
      Width       = 1215
      Height      = 345
   End
   Begin CommandButton MarkB
      Caption     = "&Mark..."
      Left        = 3960
      Top         = 1020
      Width       = 1215
      Height      = 345
   End
   Begin CommandButton CancelB
      Caption     = "Cancel"
      Cancel      = True
      Left        = 3960
      Top         = 1455
      Width       = 1215
      Height      = 345
   End
   Begin Label StartL
      Caption     = "&Start at label:"
      BackColor   = &H00C0C0C0&
      Left        = 150
      Top         = 2355
      Width       = 1350
      Height      = 255
   End
   Begin TextBox StartT
      Text        = "1"
      Left        = 1560
      Top         = 2310
      Width       = 600
      Height      = 315
   End
   Begin Label OffsetL
      Caption     = "Printer offset (inches):  &X"
      BackColor   = &H00C0C0C0&
      Left        = 150
      Top         = 2805
      Width       = 2160
      Height      = 255
   End
   Begin TextBox OffsetX
      Left        = 2370
      Top         = 2760
      Width       = 600
      Height      = 315
   End
   Begin Label OffsetYL
      Caption     = "&Y"
      BackColor   = &H00C0C0C0&
      Left        = 3060
      Top         = 2805
      Width       = 180
      Height      = 255
   End
   Begin TextBox OffsetY
      Left        = 3270
      Top         = 2760
      Width       = 600
      Height      = 315
   End
   Begin CommandButton CalibrateB
      Caption     = "&Calibrate..."
      Left        = 3960
      Top         = 2745
      Width       = 1215
      Height      = 345
   End
End
